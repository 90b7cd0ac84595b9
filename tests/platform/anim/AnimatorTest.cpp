// The animator: triggers and bools choosing states, clip events reaching the entity's operations
// at the exact frame, disabling, any-state transitions, Play and the clip length.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/core/Action.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Stands in for the game's thrower: records in which frame each animation moment reached it.
class Hand : public Component {
public:
    std::vector<std::int64_t> throws;
    std::vector<std::int64_t> catches;
    std::vector<std::int64_t> steps;
    std::vector<std::string> said;
    // What WeaponCatch does to the animator, the way the thrower's catch does.
    bool catchResetsPulling = true;
    bool throwDisablesAnimator = false;

    void WeaponThrow() {
        throws.push_back(Now());
        if (throwDisablesAnimator) {
            GetComponent<Animator>()->SetEnabled(false);
        }
    }
    void WeaponCatch() {
        catches.push_back(Now());
        Animator& animator = *GetComponent<Animator>();
        // The catch re-arms with the animator briefly off; playback must carry on regardless.
        animator.SetEnabled(false);
        if (catchResetsPulling) {
            animator.SetBool("pulling", false);
        }
        animator.SetEnabled(true);
    }
    void Footstep() { steps.push_back(Now()); }
    void Say(const std::string& text) { said.push_back(text); }

    static void Describe(TypeInfo<Hand>& t) {
        t.Operation("WeaponThrow", &Hand::WeaponThrow);
        t.Operation("WeaponCatch", &Hand::WeaponCatch);
        t.Operation("Footstep", &Hand::Footstep);
        t.Operation("Say", &Hand::Say);
    }

private:
    [[nodiscard]] std::int64_t Now() const { return GetWorld().GetTime().FrameCount(); }
};

AnimatorCondition When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If) {
    return {std::move(parameter), mode};
}

AnimatorTransition To(std::string state, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition transition;
    transition.to = std::move(state);
    transition.conditions = std::move(conditions);
    return transition;
}

AnimatorTransition AtEndTo(std::string state) {
    AnimatorTransition transition = To(std::move(state), {});
    transition.hasExitTime = true;
    return transition;
}

AnimatorState MakeState(std::string name, float length, bool loop, std::vector<AnimationEvent> events,
                        std::vector<AnimatorTransition> transitions) {
    AnimatorState state;
    state.name = name;
    state.clip.name = std::move(name);
    state.clip.length = length;
    state.clip.loop = loop;
    state.clip.events = std::move(events);
    state.transitions = std::move(transitions);
    return state;
}

// A thrower's machine: idle (looping, a footstep a quarter in), throw (release at 0.5 s, back to
// idle at its end), pull (while "pulling" holds, the catch at its very end), hit (from anywhere).
std::shared_ptr<AnimatorController> ThrowerController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Thrower";
    controller->parameters = {{"throw", AnimatorParameterType::Trigger, false},
                              {"pulling", AnimatorParameterType::Bool, false},
                              {"Hit", AnimatorParameterType::Trigger, false},
                              {"relaxed", AnimatorParameterType::Bool, true}};
    controller->states = {
        MakeState("Idle", 1.0f, true, {{0.25f, "Footstep", {}}}, {To("Throw", {When("throw")})}),
        MakeState("Throw", 1.0f, false, {{0.5f, "WeaponThrow", {}}}, {AtEndTo("Idle")}),
        MakeState("Pull", 0.8f, false, {{0.8f, "WeaponCatch", {}}},
                  {To("Idle", {When("pulling", AnimatorConditionMode::IfNot)})}),
        MakeState("Hit", 0.5f, false, {}, {AtEndTo("Idle")}),
    };
    controller->defaultState = "Idle";
    AnimatorTransition toPull = To("Pull", {When("pulling")});
    toPull.canTransitionToSelf = false;
    controller->anyStateTransitions = {To("Hit", {When("Hit")}), toPull};
    return controller;
}

// Built inactive so that the animator wakes with its controller already set, as a scene file
// would have it.
class ThrowerAnimators : public TestWorld {
protected:
    ThrowerAnimators() {
        animator.controller = ThrowerController();
        player.SetActive(true);
    }

    Entity& player = [this]() -> Entity& {
        Entity& e = world.CreateEntity("Player");
        e.SetActive(false);
        return e;
    }();
    Hand& hand = player.AddComponent<Hand>();
    Animator& animator = player.AddComponent<Animator>();
};

TEST_F(ThrowerAnimators, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    const int throwId = Animator::StringToHash("throw");
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");

    animator.SetTrigger(throwId);
    EXPECT_TRUE(animator.GetBool(throwId)) << "set until a transition takes it";
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Throw");
    EXPECT_FALSE(animator.GetBool(throwId)) << "the transition consumed it";

    // Set again where no transition waits for it: it stays set through the whole throw...
    animator.SetTrigger(throwId);
    StepFrames(59);
    EXPECT_EQ(animator.GetCurrentStateName(), "Throw");
    EXPECT_TRUE(animator.GetBool(throwId));
    // ...the throw's end leads back to idle, and there the waiting trigger throws again.
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Throw");
    EXPECT_FALSE(animator.GetBool(throwId));

    // Without a new trigger the next return to idle stays there.
    StepFrames(61);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    StepFrames(120);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_EQ(hand.throws.size(), 2u);

    // A reset trigger fires nothing.
    animator.SetTrigger("throw");
    animator.ResetTrigger("throw");
    StepFrames(5);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(ThrowerAnimators, TheReleaseEventCallsTheOperationOnceInTheExactFrame) {
    animator.SetTrigger("throw");
    // 1/60 s frames: the throw starts in frame 1 and reaches 0.5 s at the end of frame 30.
    StepFrames(29);
    EXPECT_TRUE(hand.throws.empty());
    StepFrames(1);
    EXPECT_EQ(hand.throws, (std::vector<std::int64_t>{30}));
    StepFrames(200);
    EXPECT_EQ(hand.throws, (std::vector<std::int64_t>{30})) << "once per pass over its time";
}

TEST_F(ThrowerAnimators, LoopingClipsFireEachPassAndAFrameThatJumpsAnEventStillFiresItOnce) {
    // Idle loops every second with a footstep at 0.25 s: frames 15, 75, 135.
    StepFrames(150);
    EXPECT_EQ(hand.steps, (std::vector<std::int64_t>{15, 75, 135}));

    // Twenty times faster, one frame covers a third of the clip: the release still fires, once.
    hand.steps.clear();
    animator.speed = 20.0f;
    animator.SetTrigger("throw");
    StepFrames(1);
    EXPECT_TRUE(hand.throws.empty()) << "0 to 1/3 s of the throw";
    StepFrames(1);
    EXPECT_EQ(hand.throws, (std::vector<std::int64_t>{152}));
    StepFrames(1);
    EXPECT_EQ(hand.throws.size(), 1u);

    // Back in idle at 20x: one frame is a third of a loop; five loops in 15 frames, five steps.
    StepFrames(15);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_EQ(hand.steps.size(), 5u);
}

TEST_F(ThrowerAnimators, AnEventAtTheClipsEndFiresAndTheBoolItClearsLeadsOut) {
    animator.SetBool("pulling", true);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Pull");
    EXPECT_FLOAT_EQ(animator.GetCurrentClipLength(), 0.8f);
    // The pull began in frame 1, so 0.8 s is reached in frame 48; the catch clears "pulling",
    // and the next frame goes back.
    StepFrames(46);
    EXPECT_TRUE(hand.catches.empty());
    StepFrames(1);
    EXPECT_EQ(hand.catches, (std::vector<std::int64_t>{48}));
    EXPECT_EQ(animator.GetCurrentStateName(), "Pull");
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_EQ(hand.catches.size(), 1u);
}

TEST_F(ThrowerAnimators, BoolsGateTransitionsBothWays) {
    hand.catchResetsPulling = false;
    StepFrames(10);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle") << "pulling is false";

    animator.SetBool("pulling", true);
    EXPECT_TRUE(animator.GetBool("pulling"));
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Pull");
    // A bool is not consumed, and the any-state transition does not restart the pull every frame.
    StepFrames(100);
    EXPECT_EQ(animator.GetCurrentStateName(), "Pull");
    EXPECT_TRUE(animator.GetBool("pulling"));
    EXPECT_EQ(hand.catches.size(), 1u);
    EXPECT_GT(animator.GetNormalizedTime(), 2.0f) << "an ended clip's time counts on";

    animator.SetBool("pulling", false);
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    // A bool's declared default holds until set.
    EXPECT_TRUE(animator.GetBool("relaxed"));
}

TEST_F(ThrowerAnimators, AnyStateTransitionsLeaveEveryStateAndMayRestartTheirOwn) {
    for (const char* from : {"Idle", "Throw", "Pull"}) {
        animator.Play(from);
        StepFrames(3);
        animator.SetTrigger("Hit");
        StepFrames(1);
        EXPECT_EQ(animator.GetCurrentStateName(), "Hit") << "from " << from;
        animator.SetBool("pulling", false);
    }
    // A second hit while hit starts the hit over.
    StepFrames(20);
    const float before = animator.GetNormalizedTime();
    animator.SetTrigger("Hit");
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Hit");
    EXPECT_LT(animator.GetNormalizedTime(), before);
    // Any-state transitions come first: a hit wins over a waiting throw.
    animator.Play("Idle");
    animator.SetTrigger("throw");
    animator.SetTrigger("Hit");
    StepFrames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Hit");
    EXPECT_TRUE(animator.GetBool("throw"));
}

TEST_F(ThrowerAnimators, ADisabledAnimatorNeitherAdvancesNorFiresEvents) {
    animator.SetTrigger("throw");
    StepFrames(20);
    animator.SetEnabled(false);
    EXPECT_EQ(AnimationSystem::Of(world).Count(), 0u);
    const float held = animator.GetNormalizedTime();
    StepFrames(100);
    EXPECT_TRUE(hand.throws.empty());
    EXPECT_FLOAT_EQ(animator.GetNormalizedTime(), held);

    // Parameters set while off are kept; playback resumes where it stopped: ten frames to go.
    animator.SetBool("pulling", true);
    animator.SetEnabled(true);
    animator.SetBool("pulling", false);
    StepFrames(9);
    EXPECT_TRUE(hand.throws.empty());
    StepFrames(1);
    EXPECT_EQ(hand.throws, (std::vector<std::int64_t>{130}));

    // Deactivating the entity stops it the same way.
    animator.Play("Throw");
    player.SetActive(false);
    StepFrames(60);
    EXPECT_EQ(hand.throws.size(), 1u);
    EXPECT_EQ(animator.GetCurrentStateName(), "Throw");
}

TEST_F(ThrowerAnimators, DisablingMostAnimatorsBetweenFramesLeavesTheRestPlayingAndSwitchable) {
    std::vector<Hand*> hands;
    std::vector<Animator*> animators;
    for (int i = 0; i < 8; ++i) {
        Entity& e = world.CreateEntity("Walker");
        e.SetActive(false);
        hands.push_back(&e.AddComponent<Hand>());
        Animator& a = e.AddComponent<Animator>();
        a.controller = ThrowerController();
        animators.push_back(&a);
        e.SetActive(true);
    }
    StepFrames(5);
    // Enough at once that the system's list closes its gaps and renumbers the survivors.
    for (int i : {0, 1, 2, 4, 5, 7}) {
        animators[static_cast<std::size_t>(i)]->SetEnabled(false);
    }
    animator.SetEnabled(false);
    EXPECT_EQ(AnimationSystem::Of(world).Count(), 2u);
    // A survivor switched off and on again must take its own place out, not a neighbour's.
    animators[3]->SetEnabled(false);
    animators[3]->SetEnabled(true);
    EXPECT_EQ(AnimationSystem::Of(world).Count(), 2u);
    StepFrames(60);
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const bool playing = i == 3 || i == 6;
        EXPECT_EQ(hands[i]->steps.size(), playing ? 1u : 0u) << "walker " << i;
    }
}

TEST_F(ThrowerAnimators, AnEventThatDisablesTheAnimatorStopsTheEventsAfterIt) {
    // Two moments at the same time, in listed order; the first switches the animator off.
    AnimatorState& throwState = animator.controller->states[1];
    throwState.clip.events.push_back({0.5f, "Footstep", {}});
    animator.SetController(animator.controller);
    hand.throwDisablesAnimator = true;
    animator.SetTrigger("throw");
    StepFrames(40);
    EXPECT_EQ(hand.throws.size(), 1u);
    EXPECT_TRUE(hand.steps.empty());
}

TEST_F(ThrowerAnimators, PlayStartsAStateFromItsBeginningAndReportsItsClip) {
    animator.Play("Throw");
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Throw"));
    EXPECT_EQ(info.nameHash, Animator::StringToHash("Throw"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
    StepFrames(30);
    EXPECT_EQ(hand.throws, (std::vector<std::int64_t>{30}));
    EXPECT_NEAR(animator.GetNormalizedTime(), 0.5f, 1e-5f);

    // Playing it again starts it over, events included.
    animator.Play(Animator::StringToHash("Throw"));
    StepFrames(30);
    EXPECT_EQ(hand.throws, (std::vector<std::int64_t>{30, 60}));

    animator.Play("Thorw");
    EXPECT_EQ(animator.GetCurrentStateName(), "Throw");
    EXPECT_EQ(log.CountExactly("ANIMATOR: [Player] has no state \"Thorw\" to play"), 1);
}

TEST_F(ThrowerAnimators, UnknownOrMistypedParametersAreReportedOnceAndChangeNothing) {
    for (int frame = 0; frame < 3; ++frame) {
        animator.SetTrigger("thorw");
        animator.SetBool("throw", true);
        animator.SetTrigger(Animator::StringToHash("pulling"));
        StepFrames(1);
    }
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    EXPECT_FALSE(animator.GetBool("thorw"));
    EXPECT_FALSE(animator.HasParameter(Animator::StringToHash("thorw")));
    EXPECT_EQ(log.CountExactly("ANIMATOR: [Player] has no parameter \"thorw\""), 1);
    EXPECT_EQ(log.CountExactly("ANIMATOR: [Player] parameter \"throw\" is a trigger, not a bool"), 1);
    EXPECT_EQ(log.CountExactly("ANIMATOR: [Player] parameter #" +
                               std::to_string(Animator::StringToHash("pulling")) +
                               " is a bool, not a trigger"),
              1);
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(ThrowerAnimators, AnEventNobodyAnswersIsReportedOnceAndArgumentsReachTheOperation) {
    AnimatorState& idle = animator.controller->states[0];
    ActionArgument hello;
    hello.kind = ArgumentKind::String;
    hello.stringValue = "hello";
    idle.clip.events = {{0.0f, "Say", hello}, {0.5f, "Wave", {}}};
    animator.SetController(animator.controller);
    StepFrames(150);
    // The event at 0 fires as each pass begins: frames 1, 61 and 121.
    EXPECT_EQ(hand.said, (std::vector<std::string>{"hello", "hello", "hello"}));
    EXPECT_EQ(log.CountExactly("ANIMATOR: [Player] state \"Idle\": no component of the entity ran \"Wave\" "
                               "for the event at 0.500000 s"),
              1);
}

TEST(AnimatorHash, NamesHashTheSameInEveryRunAndBuild) {
    // 32-bit FNV-1a reference values, so saved ids and ids hashed at compile time agree.
    static_assert(Animator::StringToHash("") == static_cast<int>(2166136261u));
    static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu));
    static_assert(Animator::StringToHash("foobar") == static_cast<int>(0xbf9cf968u));
    EXPECT_NE(Animator::StringToHash("throw"), Animator::StringToHash("Throw"));
}

} // namespace
} // namespace sky::platform
