// The trigger and scoring zones on real physics: a section's goal zone counting each thrower once
// per section and naming it a second later, what it makes of things that are not proper
// weapons, the bomb scoring zone, the plain action zone, and the prop animator helper.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flow/AnimHelper.h"
#include "flow/CountPoints.h"
#include "flow/DoActionOnEnter.h"
#include "flow/DoActionOnEnterMM.h"
#include "flow/FlowTypes.h"
#include "flow/GameEvents.h"
#include "flow/ZoneType.h"
#include "platform/anim/Animator.h"
#include "platform/core/Action.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "support/TestWorld.h"
#include "throwing/ThrowController.h"
#include "throwing/ThrowingTypes.h"
#include "throwing/WeaponScript.h"

namespace sky::flow {
namespace {

using namespace platform;
namespace Events = GameEvents;
using throwing::ThrowController;
using throwing::WeaponScript;

// Writes down the frame each game event arrived in, to check the goal zone's one-second wait.
class EventClock : public Component, public EventListener<GameEvent> {
public:
    struct Heard {
        std::string name;
        std::string value;
        std::int64_t frame;
    };
    std::vector<Heard> heard;

    void OnEnable() override { Subscribe<GameEvent>(*this); }
    void OnEvent(const GameEvent& event) override {
        heard.push_back({event.EventName, event.EventValue, GetWorld().GetTime().FrameCount()});
    }
    // The frame of the first event of this name and value; -1 when there was none.
    [[nodiscard]] std::int64_t FrameOf(std::string_view name, std::string_view value) const {
        for (const Heard& h : heard) {
            if (h.name == name && h.value == value) {
                return h.frame;
            }
        }
        return -1;
    }
};

// Where the zone stands: a thin wall of trigger across the lanes, 10 units down the track.
constexpr glm::vec3 ZoneCentre{0.0f, 1.0f, 10.0f};
constexpr glm::vec3 ZoneSize{8.0f, 4.0f, 1.0f};
// A second in frames: the goal zone's wait.
constexpr int OneSecond = 60;

class ZonesTest : public testing::TestWorld {
protected:
    ZonesTest() {
        RegisterEngineTypes();
        RegisterFlowTypes();
        throwing::RegisterThrowingTypes();
        clock = &world.CreateEntity("Clock").AddComponent<EventClock>();
    }

    // A thrower as the zone sees one: its name and tag. Left inactive so that it does not
    // start throwing weapons of its own.
    ThrowController& Thrower(const std::string& name) {
        Entity& entity = world.CreateEntity(name);
        entity.SetActive(false);
        if (name == Events::PlayerName) {
            entity.SetTag("Player");
        }
        return entity.AddComponent<ThrowController>();
    }

    // A kinematic body, waiting at `position` beside the track, built inactive by `build` and
    // then woken.
    Entity& Body(const std::string& name, const std::string& tag, glm::vec3 position,
                 const std::function<void(Entity&)>& build) {
        Entity& entity = world.CreateEntity(name);
        entity.SetActive(false);
        entity.SetTag(tag);
        entity.GetTransform().SetPosition(position);
        auto& body = entity.AddComponent<RigidBody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        build(entity);
        entity.SetActive(true);
        return entity;
    }

    // A knife as the game's template builds it: a small solid box that sticks and a larger
    // trigger sphere on one body, tagged "Weapon", flown by a WeaponScript that knows its thrower
    // and has been launched (`flying`) or not.
    Entity& Knife(ThrowController* owner, float lane = 0.0f, bool flying = true) {
        return Body("Knife", "Weapon", {lane, 1.0f, 0.0f}, [owner, flying](Entity& knife) {
            knife.AddComponent<BoxCollider>().SetSize({0.12f, 0.12f, 0.6f});
            auto& reach = knife.AddComponent<SphereCollider>();
            reach.SetRadius(0.35f);
            reach.SetTrigger(true);
            auto& flight = knife.AddComponent<WeaponScript>();
            flight.throwCtrl = owner;
            flight.activated = flying;
        });
    }

    // A bomb: one sphere, tagged "Bomb".
    Entity& Bomb() {
        return Body("Bomb", "Bomb", {2.0f, 1.0f, 0.0f},
                    [](Entity& bomb) { bomb.AddComponent<SphereCollider>().SetRadius(0.4f); });
    }

    // A trigger box across the track holding a zone component, set up by `tune` before it wakes.
    template <class Zone>
    Zone& AddZone(const std::string& name, const std::function<void(Zone&)>& tune = {}) {
        Entity& entity = world.CreateEntity(name);
        entity.SetActive(false);
        entity.GetTransform().SetPosition(ZoneCentre);
        auto& box = entity.AddComponent<BoxCollider>();
        box.SetSize(ZoneSize);
        box.SetTrigger(true);
        Zone& zone = entity.AddComponent<Zone>();
        if (tune) {
            tune(zone);
        }
        entity.SetActive(true);
        return zone;
    }

    // A goal zone with a feedback set for each kind of thrower and an action list that plays a
    // third set, so each run of newEventEnter shows as one play.
    DoActionOnEnterMM& GoalZone(const std::function<void(DoActionOnEnterMM&)>& tune = {}) {
        return AddZone<DoActionOnEnterMM>("Goal", [&](DoActionOnEnterMM& zone) {
            Entity& self = zone.GetEntity();
            playerFeedback = &self.CreateChild("PlayerFeedback").AddComponent<FeedbackSet>();
            opponentFeedback = &self.CreateChild("OpponentFeedback").AddComponent<FeedbackSet>();
            entered = &self.CreateChild("Entered").AddComponent<FeedbackSet>();
            zone.EnterFeedbackPlayer = playerFeedback;
            zone.EnterFeedback = opponentFeedback;
            zone.newEventEnter.actions.push_back({Ref<Object>(entered), "PlayFeedbacks", {}});
            if (tune) {
                tune(zone);
            }
        });
    }

    // Carries a body into the zone's wall on its lane and gives physics time to notice it.
    void FlyIn(Entity& body) {
        const glm::vec3 at = body.GetTransform().GetPosition();
        body.GetComponent<RigidBody>()->MovePosition({at.x, ZoneCentre.y, ZoneCentre.z});
        StepFrames(3);
    }

    // The frame a feedback set was first played in; -1 when it never was.
    static std::int64_t FirstPlay(const FeedbackSet& set) {
        return set.GetHistory().empty() ? -1 : set.GetHistory().front().frame;
    }

    EventClock* clock = nullptr;
    FeedbackSet* playerFeedback = nullptr;
    FeedbackSet* opponentFeedback = nullptr;
    FeedbackSet* entered = nullptr;
};

/* GOAL ZONE */

TEST_F(ZonesTest, ThePlayersWeaponEnteringTwiceIsCountedOnceAndMovesItOnExactlyASecondLater) {
    DoActionOnEnterMM& zone = GoalZone();
    ThrowController& player = Thrower("Player");
    FlyIn(Knife(&player));
    const std::int64_t firstEntry = FirstPlay(*playerFeedback);
    ASSERT_GE(firstEntry, 0) << "the knife entered";
    StepFrames(20);
    FlyIn(Knife(&player));

    ASSERT_TRUE(StepUntil([&] { return events.Count(Events::SECTIONDONE) > 0; }, 2 * OneSecond));
    EXPECT_EQ(clock->FrameOf(Events::SECTIONDONE, "Player"), firstEntry + OneSecond) << "not a frame early";
    StepSeconds(2.0);
    EXPECT_EQ(events.Count(Events::SECTIONDONE), 1);
    EXPECT_EQ(events.Count(Events::SECTIONDONE, "Player"), 1);
    EXPECT_EQ(playerFeedback->GetPlayCount(), 1);
    EXPECT_EQ(opponentFeedback->GetPlayCount(), 0);
    EXPECT_EQ(zone.triggerdBy, std::vector<std::string>{"Player"});
    // Each knife enters with its solid box and its trigger sphere.
    EXPECT_EQ(entered->GetPlayCount(), 4) << "newEventEnter runs once per entering collider";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ZonesTest, TwoThrowersAreEachNamedASecondAfterTheirOwnFirstEntry) {
    GoalZone();
    ThrowController& opponent = Thrower("Bot1");
    ThrowController& player = Thrower("Player");
    FlyIn(Knife(&opponent, -2.0f));
    StepFrames(25);
    FlyIn(Knife(&player, 2.0f));
    StepFrames(10);
    FlyIn(Knife(&opponent, -3.0f));
    StepSeconds(2.0);

    const std::int64_t opponentEntry = FirstPlay(*opponentFeedback);
    const std::int64_t playerEntry = FirstPlay(*playerFeedback);
    ASSERT_GE(opponentEntry, 0);
    ASSERT_GT(playerEntry, opponentEntry);
    EXPECT_EQ(clock->FrameOf(Events::SECTIONDONE, "Bot1"), opponentEntry + OneSecond);
    EXPECT_EQ(clock->FrameOf(Events::SECTIONDONE, "Player"), playerEntry + OneSecond);
    EXPECT_EQ(events.Count(Events::SECTIONDONE, "Bot1"), 1);
    EXPECT_EQ(events.Count(Events::SECTIONDONE, "Player"), 1);
    EXPECT_EQ(events.Count(Events::SECTIONDONE), 2);
    EXPECT_EQ(opponentFeedback->GetPlayCount(), 1) << "the opponent's second knife is not counted";
    EXPECT_EQ(playerFeedback->GetPlayCount(), 1);
}

TEST_F(ZonesTest, AZoneWithItsOwnEventNameRaisesThatNameWithTheThrowersName) {
    GoalZone([](DoActionOnEnterMM& zone) { zone.TriggerEventName = std::string(Events::MissedKnife); });
    ThrowController& opponent = Thrower("Bot2");
    FlyIn(Knife(&opponent));
    StepSeconds(1.5);
    EXPECT_EQ(clock->FrameOf(Events::MissedKnife, "Bot2"), FirstPlay(*opponentFeedback) + OneSecond);
    EXPECT_EQ(events.Count(Events::MissedKnife), 1);
    EXPECT_EQ(events.Count(Events::SECTIONDONE), 0);
}

TEST_F(ZonesTest, SectionStartAndReactivationForgetWhoWasCounted) {
    DoActionOnEnterMM& zone = GoalZone();
    ThrowController& player = Thrower("Player");
    Entity& first = Knife(&player);
    FlyIn(first);
    StepSeconds(1.5);
    ASSERT_EQ(events.Count(Events::SECTIONDONE, "Player"), 1);

    RaiseGameEvent(world.Events(), Events::SectionStart, Events::RESTART);
    EXPECT_TRUE(zone.triggerdBy.empty());
    FlyIn(Knife(&player));
    StepSeconds(1.5);
    EXPECT_EQ(events.Count(Events::SECTIONDONE, "Player"), 2) << "counted again in the new section";
    EXPECT_EQ(playerFeedback->GetPlayCount(), 2);

    // Off and on again, away from the knives that are still in it: a fresh start as well.
    zone.GetEntity().SetActive(false);
    EXPECT_TRUE(zone.triggerdBy.empty());
    zone.GetEntity().GetTransform().SetPosition(ZoneCentre + glm::vec3(0.0f, 0.0f, 20.0f));
    zone.GetEntity().SetActive(true);
    StepFrames(3);
    Entity& third = Knife(&player);
    third.GetComponent<RigidBody>()->MovePosition(ZoneCentre + glm::vec3(0.0f, 0.0f, 20.0f));
    StepSeconds(1.5);
    EXPECT_EQ(events.Count(Events::SECTIONDONE, "Player"), 3);
}

TEST_F(ZonesTest, DeactivatingTheZoneWithinTheSecondCancelsTheEvent) {
    DoActionOnEnterMM& zone = GoalZone();
    ThrowController& player = Thrower("Player");
    FlyIn(Knife(&player));
    ASSERT_EQ(playerFeedback->GetPlayCount(), 1);
    StepFrames(OneSecond / 2);
    zone.GetEntity().SetActive(false);
    StepSeconds(2.0);
    EXPECT_EQ(events.Count(Events::SECTIONDONE), 0);
    EXPECT_TRUE(zone.triggerdBy.empty());
}

TEST_F(ZonesTest, WhatCountsAsAThrowersWeapon) {
    struct Case {
        const char* what;
        // Builds the entering body and its parts, given a thrower named "Thrower".
        std::function<Entity&(ThrowController&)> build;
        // The warning logged for each entering collider, if any.
        const char* warning;
        bool counted;
    };
    const Case cases[] = {
        {"a knife", [&](ThrowController& owner) -> Entity& { return Knife(&owner); }, nullptr, true},
        {"a weapon without WeaponScript",
         [&](ThrowController&) -> Entity& {
             return Body("Stick", "Weapon", {0.0f, 1.0f, 0.0f},
                         [](Entity& stick) { stick.AddComponent<BoxCollider>(); });
         },
         "No WeaponScript", false},
        {"a weapon no thrower has set up",
         [&](ThrowController&) -> Entity& {
             return Body("Stray", "Weapon", {0.0f, 1.0f, 0.0f}, [](Entity& stray) {
                 stray.AddComponent<BoxCollider>();
                 stray.AddComponent<WeaponScript>();
             });
         },
         "No thrower", false},
        {"a weapon whose tagged trigger sits on a child",
         [&](ThrowController& owner) -> Entity& {
             return Body("Axe", "Untagged", {0.0f, 1.0f, 0.0f}, [&owner](Entity& axe) {
                 auto& flight = axe.AddComponent<WeaponScript>();
                 flight.throwCtrl = &owner;
                 flight.activated = true;
                 Entity& blade = axe.CreateChild("Blade");
                 blade.SetTag("Weapon");
                 blade.AddComponent<BoxCollider>().SetTrigger(true);
             });
         },
         nullptr, true},
        {"a knife of the thrower's that was never launched",
         [&](ThrowController& owner) -> Entity& { return Knife(&owner, 0.0f, false); }, nullptr, false},
        {"a knife that stuck before it got there",
         [&](ThrowController& owner) -> Entity& {
             Entity& knife = Knife(&owner);
             knife.GetComponent<WeaponScript>()->stopIt = true;
             return knife;
         },
         nullptr, false},
        {"a flown body that is not tagged as a weapon",
         [&](ThrowController& owner) -> Entity& {
             return Body("Decoy", "Untagged", {0.0f, 1.0f, 0.0f}, [&owner](Entity& decoy) {
                 decoy.AddComponent<BoxCollider>();
                 decoy.AddComponent<WeaponScript>().throwCtrl = &owner;
             });
         },
         nullptr, false},
    };
    GoalZone();
    ThrowController& owner = Thrower("Thrower");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        RaiseGameEvent(world.Events(), Events::SectionStart);
        events.Clear();
        log.Clear();
        const int enteredBefore = entered->GetPlayCount();
        Entity& body = row.build(owner);
        const int colliders = static_cast<int>(body.GetComponentsInChildren<Collider>().size());
        FlyIn(body);
        StepSeconds(1.5);

        EXPECT_EQ(entered->GetPlayCount() - enteredBefore, colliders) << "newEventEnter runs for anything";
        EXPECT_EQ(events.Count(Events::SECTIONDONE, "Thrower"), row.counted ? 1 : 0);
        EXPECT_EQ(events.Count(Events::SECTIONDONE), row.counted ? 1 : 0);
        if (row.warning != nullptr) {
            EXPECT_EQ(log.CountExactly(row.warning), colliders) << "once per entering collider";
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), row.warning != nullptr ? colliders : 0);
        world.Destroy(body);
        StepFrames(1);
    }
}

TEST_F(ZonesTest, AGoalZoneWithoutFeedbackOrActionsStillCountsTheThrower) {
    AddZone<DoActionOnEnterMM>("BareGoal");
    ThrowController& opponent = Thrower("Bot3");
    FlyIn(Knife(&opponent));
    StepSeconds(1.5);
    EXPECT_EQ(events.Count(Events::SECTIONDONE, "Bot3"), 1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

/* SCORING ZONE */

TEST_F(ZonesTest, ABombScoresForTheSideOppositeTheZoneAndNothingElseScores) {
    struct Case {
        ZoneType zone;
        const char* entering;
        // The game events the zone raises; empty for none.
        std::vector<std::string> raised;
    };
    const Case cases[] = {
        {ZoneType::ENEMY, "Bomb", {"PointUser"}}, {ZoneType::PLAYER, "Bomb", {"PointEnemy"}},
        {ZoneType::ENEMY, "Weapon", {}},          {ZoneType::PLAYER, "Weapon", {}},
        {ZoneType::ENEMY, "Enemy", {}},
    };
    ThrowController& player = Thrower("Player");
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.zone == ZoneType::ENEMY ? "ENEMY" : "PLAYER") + " zone, " +
                     row.entering);
        CountPoints& zone = AddZone<CountPoints>("Score", [&](CountPoints& z) { z.curZone = row.zone; });
        Entity* body = nullptr;
        if (std::string_view(row.entering) == "Bomb") {
            body = &Bomb();
        } else if (std::string_view(row.entering) == "Weapon") {
            body = &Knife(&player);
        } else {
            body = &Body("Ragdoll", row.entering, {2.0f, 1.0f, 0.0f},
                         [](Entity& enemy) { enemy.AddComponent<BoxCollider>(); });
        }
        events.Clear();
        FlyIn(*body);
        StepFrames(OneSecond);

        std::vector<std::string> raised;
        for (const GameEvent& event : events.GameEvents()) {
            raised.push_back(event.EventName);
        }
        EXPECT_EQ(raised, row.raised);
        world.Destroy(*body);
        world.Destroy(zone.GetEntity());
        StepFrames(1);
    }
}

/* PROP ANIMATOR */

class AnimHelperTest : public testing::TestWorld {
protected:
    // A prop that stands still until one of its two triggers sends it into that state.
    static std::shared_ptr<AnimatorController> PropController() {
        auto controller = std::make_shared<AnimatorController>();
        controller->name = "Prop";
        for (const char* trigger : {"Idle", "Wave"}) {
            controller->parameters.push_back({trigger, AnimatorParameterType::Trigger, false});
            AnimatorState state;
            state.name = trigger;
            state.clip.length = 1.0f;
            controller->states.push_back(state);
            AnimatorTransition toIt;
            toIt.to = trigger;
            toIt.conditions.push_back({trigger, AnimatorConditionMode::If});
            controller->anyStateTransitions.push_back(toIt);
        }
        AnimatorState still;
        still.name = "Still";
        controller->states.push_back(still);
        controller->defaultState = "Still";
        return controller;
    }

    // A prop with an animator and a helper, tuned before it wakes.
    Animator& Prop(const std::function<void(AnimHelper&, Animator&)>& tune) {
        Entity& prop = world.CreateEntity("Prop");
        prop.SetActive(false);
        Animator& animator = prop.AddComponent<Animator>();
        animator.controller = PropController();
        AnimHelper& helper = prop.AddComponent<AnimHelper>();
        tune(helper, animator);
        prop.SetActive(true);
        return animator;
    }
};

TEST_F(AnimHelperTest, FiresItsTriggerAtStartWhenItHasAnAnimator) {
    struct Case {
        const char* startAnim; // null: left at its default
        const char* state;
    };
    for (const Case row : {Case{nullptr, "Idle"}, Case{"Wave", "Wave"}}) {
        SCOPED_TRACE(row.state);
        Animator& animator = Prop([&](AnimHelper& helper, Animator& own) {
            helper.anim = &own;
            if (row.startAnim != nullptr) {
                helper.startAnim = row.startAnim;
            }
        });
        EXPECT_EQ(animator.GetCurrentStateName(), "Still");
        StepFrames(1);
        EXPECT_EQ(animator.GetCurrentStateName(), row.state);
    }
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AnimHelperTest, WithoutAnAnimatorItIsQuiet) {
    Animator& animator = Prop([](AnimHelper&, Animator&) {});
    StepSeconds(1.0);
    EXPECT_EQ(animator.GetCurrentStateName(), "Still");
    EXPECT_FALSE(animator.GetBool("Idle"));
    EXPECT_EQ(log.Lines().size(), 0u);
}

/* SCENE FILES */

class ZonesSceneFile : public testing::TestWorld {
protected:
    ZonesSceneFile() {
        RegisterEngineTypes();
        RegisterFlowTypes();
        throwing::RegisterThrowingTypes();
    }

    ContentLibrary library{
        std::make_unique<DirectoryContent>(std::filesystem::path(__FILE__).parent_path() / "data")};
};

TEST_F(ZonesSceneFile, ZonesLoadByTheirNamesAndAnActionZoneRunsItsBinding) {
    const ProblemList problems = library.LoadScene("scenes/Zones.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();

    const auto& goal = *world.Find("MissZone")->GetComponent<DoActionOnEnterMM>();
    EXPECT_EQ(goal.TriggerEventName, "MissedKnife");
    EXPECT_EQ(goal.EnterFeedbackPlayer.Get(), world.Find("MissZone/Thud")->GetComponent<FeedbackSet>());
    EXPECT_EQ(goal.EnterFeedback.Get(), nullptr);
    ASSERT_EQ(goal.newEventEnter.actions.size(), 1u);
    EXPECT_EQ(goal.newEventEnter.actions[0].operation, "PlayFeedbacks");
    EXPECT_EQ(world.Find("PlayerSide")->GetComponent<CountPoints>()->curZone, ZoneType::PLAYER);
    EXPECT_EQ(world.Find("EnemySide")->GetComponent<CountPoints>()->curZone, ZoneType::ENEMY);
    const auto& helper = *world.Find("Flag")->GetComponent<AnimHelper>();
    EXPECT_EQ(helper.startAnim, "Wave");
    EXPECT_EQ(helper.anim.Get(), world.Find("Flag")->GetComponent<Animator>());

    // A crate pushed into the door zone opens the door.
    Entity& door = *world.Find("Door");
    ASSERT_TRUE(door.IsActiveSelf());
    StepFrames(1);
    EXPECT_EQ(world.Find("Flag")->GetComponent<Animator>()->GetCurrentStateName(), "Wave");
    world.Find("Crate")->GetComponent<RigidBody>()->MovePosition({0.0f, 0.0f, 5.0f});
    StepFrames(3);
    EXPECT_FALSE(door.IsActiveSelf());
}

} // namespace
} // namespace sky::flow
