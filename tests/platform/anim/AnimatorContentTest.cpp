// The animator as scene content: controllers checked with clear messages, shared by clones,
// driven by name through the registry, and tracks that pose child entities over a clip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/Action.h"
#include "platform/core/Maths.h"
#include "platform/core/TypeRegistry.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Makes a transition guarded by exactly one condition and leaves its exit time at the default, so
// only the parameter decides when it is taken.
AnimatorTransition ToOn(std::string state, std::string parameter,
                        AnimatorConditionMode mode = AnimatorConditionMode::If) {
    AnimatorTransition transition;
    transition.to = std::move(state);
    transition.conditions = {{std::move(parameter), mode}};
    return transition;
}

AnimatorState Named(std::string name, float length) {
    AnimatorState state;
    state.name = std::move(name);
    state.clip.length = length;
    return state;
}

// Every call builds a new controller, so a test may break or edit its own without touching
// another's. No default state is named, so an animator starts in the first one, "Closed".
std::shared_ptr<AnimatorController> ChestController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Chest";
    controller->parameters = {{"open", AnimatorParameterType::Trigger, false},
                              {"close", AnimatorParameterType::Trigger, false}};
    controller->states = {Named("Closed", 0.0f), Named("Open", 2.0f)};
    // The tests reach these states by position: 0 is "Closed" and 1 is "Open". Reordering them
    // would move the mistakes added below to the wrong state.
    controller->states[0].transitions = {ToOn("Open", "open")};
    controller->states[1].transitions = {ToOn("Closed", "close")};
    return controller;
}

class AnimatorContent : public TestWorld {};

TEST_F(AnimatorContent, EachControllerMistakeIsNamedAndTheRestStillPlays) {
    auto controller = ChestController();
    controller->defaultState = "Shut";
    // The second "open" is a bool, but the first declaration counts, so "open" stays a trigger.
    // The IfNot condition added below is refused for that reason.
    controller->parameters.push_back({"open", AnimatorParameterType::Bool, false});
    controller->states.push_back(Named("Open", 1.0f));
    controller->states[0].transitions.push_back(ToOn("Opne", "open"));
    controller->states[0].transitions.push_back(ToOn("Open", "lid"));
    controller->states[0].transitions.push_back(ToOn("Open", "open", AnimatorConditionMode::IfNot));
    AnimatorTransition always;
    always.to = "Open";
    controller->states[1].transitions.push_back(always);
    controller->states[1].clip.events = {{3.0f, "Sparkle", {}}, {0.5f, "", {}}};
    controller->states[1].clip.tracks.push_back({"Lid", true, true, {}});

    // The comparison covers order as well as wording: parameters first, then the states with their
    // events and tracks, then the default state and last the transitions. Neighbouring literals
    // join into one string, so only a comma ends an entry, and there are ten.
    const std::vector<std::string> expected = {
        "parameter \"open\": declared twice (or its name hashes like another's); the first counts",
        "state \"Open\": event \"Sparkle\" at 3.000000 s lies outside the clip (0 to 2.000000 s); it fires "
        "at "
        "2.000000 s",
        "state \"Open\": an event at 0.500000 s names no operation",
        "state \"Open\": track \"Lid\": has no keys",
        "state \"Open\": declared twice (or its name hashes like another's); the first counts",
        "default state \"Shut\": no such state; starting in \"Closed\"",
        "state \"Closed\": transition to \"Opne\": no such state; the transition is ignored",
        "state \"Closed\": transition to \"Open\": condition on \"lid\": no such parameter; the transition "
        "is "
        "ignored",
        "state \"Closed\": transition to \"Open\": condition on trigger \"open\": a trigger can only be "
        "waited "
        "for (If); the transition is ignored",
        "state \"Open\": transition to \"Open\": has neither conditions nor an exit time, so it would be "
        "taken "
        "every frame; the transition is ignored",
    };
    EXPECT_EQ(controller->Problems(), expected);

    // Two animators share it: the problems are logged once, prefixed with who found them.
    for (const char* name : {"ChestA", "ChestB"}) {
        world.CreateEntity(name).AddComponent<Animator>().SetController(controller);
    }
    // Ten lines in total, not twenty: the second animator to take the same controller adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), static_cast<int>(expected.size()));
    EXPECT_TRUE(log.Contains("ANIMATOR: [ChestA] controller \"Chest\": default state \"Shut\""));

    // What survived works: the valid transition opens the chest, the repaired event fires at the end.
    Animator& chest = *world.Find("ChestB")->GetComponent<Animator>();
    EXPECT_EQ(chest.GetCurrentStateName(), "Closed");
    chest.SetTrigger("open");
    StepFrames(1);
    EXPECT_EQ(chest.GetCurrentStateName(), "Open");
}

TEST_F(AnimatorContent, ClonesShareTheControllerAndPlayOnTheirOwn) {
    auto prefab = Entity::CreateTemplate("ComboText");
    Animator& original = prefab->AddComponent<Animator>();
    original.controller = ChestController();
    // Changing the controller after assigning it works because the animator holds a shared pointer
    // to this same object.
    original.controller->defaultState = "Open";
    original.speed = 2.0f;

    Entity& first = world.Instantiate(*prefab);
    Entity& second = world.Instantiate(*prefab);
    Animator& a = *first.GetComponent<Animator>();
    Animator& b = *second.GetComponent<Animator>();
    EXPECT_EQ(a.controller, original.controller) << "shared content, not a copy";
    EXPECT_EQ(b.controller, original.controller);
    EXPECT_FLOAT_EQ(a.speed, 2.0f);
    // Readable at once after cloning: the game times a combo text's life by it.
    EXPECT_FLOAT_EQ(a.GetCurrentClipLength(), 2.0f);
    EXPECT_TRUE(a.IsPlayingClip());

    // Parameter values belong to each animator even though the controller is shared, so only the
    // first clone leaves "Open".
    a.SetTrigger("close");
    StepFrames(30);
    EXPECT_EQ(a.GetCurrentStateName(), "Closed");
    EXPECT_FALSE(a.IsPlayingClip());
    EXPECT_EQ(b.GetCurrentStateName(), "Open");
    // 30 frames of 1/60 s give 0.5 s, doubled by the cloned speed to 1 s, which is half of the 2 s
    // clip.
    EXPECT_FLOAT_EQ(b.GetNormalizedTime(), 0.5f) << "30 frames at double speed over 2 s";
}

TEST_F(AnimatorContent, SceneBindingsDriveTheAnimatorByName) {
    RegisterAnimTypes();
    const TypeDescriptor* type = TypeRegistry::Global().Find("Animator");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindField("controller"), nullptr);
    EXPECT_EQ(type->FindField("controller")->type->kind, FieldKind::Asset);
    EXPECT_NE(TypeRegistry::Global().Find("AnimatorController"), nullptr);

    Entity& chestEntity = world.CreateEntity("Chest");
    Animator& chest = chestEntity.AddComponent<Animator>();
    chest.SetController(ChestController());
    ActionArgument open;
    open.kind = ArgumentKind::String;
    open.stringValue = "open";
    ActionArgument closed;
    closed.kind = ArgumentKind::String;
    closed.stringValue = "Closed";

    // Setting the trigger only marks it; the state changes in the next frame, hence the step
    // before the check.
    ActionList{{{chest, "SetTrigger", open}}}.Invoke();
    StepFrames(1);
    EXPECT_EQ(chest.GetCurrentStateName(), "Open");
    // Play switches the state at once, so no frame is stepped. The earlier trigger was used up by
    // its transition and cannot reopen the chest.
    ActionList{{{chest, "Play", closed}}}.Invoke();
    EXPECT_EQ(chest.GetCurrentStateName(), "Closed");
    // Actions run in list order, so the reset follows the set and the frame finds no trigger. The
    // other way round the chest would open.
    ActionList{{{chest, "SetTrigger", open}, {chest, "ResetTrigger", open}}}.Invoke();
    StepFrames(1);
    EXPECT_EQ(chest.GetCurrentStateName(), "Closed");
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AnimatorContent, AnimatorsWithoutAControllerPlayNothingAndSayWhyOnce) {
    Animator& bare = world.CreateEntity("Dummy").AddComponent<Animator>();
    // Called twice so that the count of one below shows the repeat was kept quiet.
    bare.SetTrigger("Hit");
    bare.SetTrigger("Hit");
    StepFrames(3);
    EXPECT_EQ(bare.GetCurrentStateName(), "");
    EXPECT_FLOAT_EQ(bare.GetCurrentClipLength(), 0.0f);
    EXPECT_EQ(log.CountExactly("ANIMATOR: [Dummy] has no controller; parameter \"Hit\" is ignored"), 1);
}

class PosedArm : public TestWorld {
protected:
    // The member initializers below have already created the thrower and its children when this
    // body runs, so only the animator and its content are left to add.
    PosedArm() {
        auto controller = std::make_shared<AnimatorController>();
        controller->name = "Arm";
        AnimatorState swing = Named("Swing", 1.0f);
        swing.clip.loop = true;
        TransformTrack track;
        track.path = "Shoulder/Hand";
        // Each key holds a time, a position and Euler angles in degrees. Poses between keys are
        // interpolated, so 0.25 s gives y = 1 and a yaw of 45.
        track.keys = {
            {0.0f, {0, 0, 0}, {0, 0, 0}}, {0.5f, {0, 2, 0}, {0, 90, 0}}, {1.0f, {0, 0, 0}, {0, 0, 0}}};
        TransformTrack rootSway;
        rootSway.path = "";
        // With rotation off and a single key, this track just holds the animator's own entity at x
        // = 1.
        rootSway.animateRotation = false;
        rootSway.keys = {{0.0f, {1, 0, 0}, {}}};
        // The last track has a key, so it is not refused as empty; its missing "Elbow" shows up
        // only when the path is looked up among the children.
        swing.clip.tracks = {track, rootSway, {"Shoulder/Elbow", true, true, {{0.0f, {}, {}}}}};
        controller->states = {swing};
        // Kept inactive while it is put together, so the animator wakes with its controller
        // already set.
        thrower.SetActive(false);
        thrower.AddComponent<Animator>().controller = controller;
        hand.SetLocalScale({3, 3, 3});
        thrower.SetActive(true);
    }

    // Members are initialized in declaration order, so thrower must stay above hand, which is
    // built from it.
    Entity& thrower = world.CreateEntity("Thrower");
    Transform& hand = thrower.CreateChild("Shoulder").CreateChild("Hand").GetTransform();
};

TEST_F(PosedArm, TracksInterpolateTheLocalPoseOfNamedChildren) {
    EXPECT_EQ(log.CountExactly("ANIMATOR: [Thrower] track \"Shoulder/Elbow\": no such entity below the "
                               "animator; the track is skipped"),
              1);
    struct Row {
        int frames;
        glm::vec3 position;
        float yaw;
    };
    // Cumulative frames: a quarter, the peak, three quarters, and a quarter into the second loop.
    const Row rows[] = {{15, {0, 1, 0}, 45}, {15, {0, 2, 0}, 90}, {15, {0, 1, 0}, 45}, {30, {0, 1, 0}, 45}};
    for (const Row& row : rows) {
        // The steps add up to frames 15, 30, 45 and 75. Frame 75 is 1.25 s, which the loop brings
        // back to 0.25 s and the first row's pose.
        StepFrames(row.frames);
        const glm::vec3 position = hand.GetLocalPosition();
        EXPECT_NEAR(position.y, row.position.y, 1e-4f) << "frame " << Frame();
        EXPECT_NEAR(glm::length(position - row.position), 0.0f, 1e-4f) << "frame " << Frame();
        const glm::quat expected = QuatFromEuler({0, row.yaw, 0});
        // A quaternion and its negative mean the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(hand.GetLocalRotation(), expected)), 1.0f, 1e-5f)
            << "frame " << Frame();
    }
    EXPECT_EQ(hand.GetLocalScale(), glm::vec3(3, 3, 3)) << "tracks leave scale alone";
    EXPECT_EQ(thrower.GetTransform().GetLocalPosition(), glm::vec3(1, 0, 0))
        << "an empty path is the animator";
}

} // namespace
} // namespace sky::platform
