// The thrower's answers to the course of a level: the won and lost ends (victory or lose, earlier
// weapons destroyed, the one in the hand kept), the reset at each level start, the camera reset,
// and the travel from section to section: teleports and runs on the thrower's own lane, jump pads,
// the finish past the last section, the follow camera and the section progress bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThrowingRange.h"
#include "flow/LevelSectionSpawner.h"
#include "platform/anim/Animator.h"
#include "platform/kit/ProgressBar.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/WorldText.h"
#include "ui/GUIManager.h"

namespace sky::throwing {
namespace {

using platform::Entity;

class ThrowerEventsTest : public ThrowingRange {
protected:
    ThrowerEventsTest() {
        Entity& hud = world.CreateEntity("HUD");
        hud.SetActive(false);
        Entity& barEntity = hud.CreateChild("SectionBar");
        bar = &barEntity.AddComponent<platform::ProgressBar>();
        bar->PlayerID = "Player1";
        hud.AddComponent<ui::GUIManager>().HealthBars = {bar};
        hud.SetActive(true);

        Entity& spawnerEntity = world.CreateEntity("Spawner");
        spawner = &spawnerEntity.AddComponent<flow::LevelSectionSpawner>();
        for (const char* name : {"FollowCam", "SteadyCam", "CastleCam"}) {
            Entity& camera = world.CreateEntity(name);
            camera.GetTransform().SetPosition({0.0f, 6.0f, -10.0f});
            camera.SetActive(std::string(name) != "CastleCam");
            cameras.push_back(&camera);
        }
    }

    // Sections every 16 on z, each standing mark 1.5 up and off to the side (its x is ignored).
    void BuildSections(int count) {
        spawner->CurrentLevelData.sectionEnviroments.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            Entity& section = world.CreateEntity("Section" + std::to_string(i));
            section.GetTransform().SetPosition({0.0f, 0.0f, 16.0f * static_cast<float>(i)});
            section.CreateChild("Stand").GetTransform().SetLocalPosition({7.0f, 1.5f, 0.0f});
            spawner->listSections.emplace_back(section);
        }
    }

    ThrowController& AddTraveller(const std::string& name, float lane, MovingTypePl moving) {
        return AddThrower(name, {lane, 0.0f, 0.0f}, name != "Player", [this, moving](Entity& thrower) {
            auto& controller = *thrower.GetComponent<ThrowController>();
            controller.movingType = moving;
            controller.vistaFollowCam1 = cameras[0];
            controller.vistaStadyCam = cameras[1];
            controller.vistaCamBurg = cameras[2];
        });
    }

    platform::ProgressBar* bar = nullptr;
    flow::LevelSectionSpawner* spawner = nullptr;
    std::vector<Entity*> cameras;
};

// The player and an opponent, each with one weapon thrown and a new one in the hand.
class LevelEndTest : public ThrowerEventsTest {
protected:
    LevelEndTest() {
        StepFrames(1);
        Unlock();
        HoldAndRelease(20);
        StepUntil(
            [&] {
                return !player.WeaponCycle().allWeapons.empty() && !opponent.WeaponCycle().allWeapons.empty();
            },
            5 * 60);
    }

    // Every weapon each thrower left in the world is gone; the ones in the hands stay.
    void ExpectEarlierWeaponsDestroyed() {
        StepFrames(1);
        for (ThrowController* thrower : {&player, &opponent}) {
            ASSERT_EQ(thrower->WeaponCycle().allWeapons.size(), 1u);
            EXPECT_EQ(thrower->WeaponCycle().allWeapons[0].Get(), nullptr) << thrower->GetName();
            ASSERT_NE(thrower->weapon.Get(), nullptr);
            EXPECT_TRUE(InHand(*thrower, thrower->weapon.Get()->GetEntity())) << thrower->GetName();
        }
    }

    ThrowController& player = AddPlayer();
    ThrowController& opponent = AddThrower("Opponent", {-4.0f, 0.0f, 0.0f}, true);
};

TEST_F(LevelEndTest, AWonLevelMakesEveryThrowerCheerAndClearsTheEarlierWeaponsButNotTheHeldOne) {
    ASSERT_EQ(player.WeaponCycle().allWeapons.size(), 1u);
    ASSERT_EQ(opponent.WeaponCycle().allWeapons.size(), 1u);

    RaiseEvent("SectionCompleted");
    for (ThrowController* thrower : {&player, &opponent}) {
        EXPECT_TRUE(thrower->GetAnimator()->GetBool(thrower->VictoryAnim));
        EXPECT_TRUE(thrower->WeaponCycle().notReady);
        EXPECT_TRUE(thrower->WeaponCycle().wonLevel);
        EXPECT_FALSE(thrower->dotsParent.Get()->GetEntity().IsActiveSelf());
    }
    ExpectEarlierWeaponsDestroyed();
    EXPECT_EQ(player.GetAnimator()->GetCurrentStateName(), "Victory");

    // A catch after the win cheers again and keeps the aim hidden.
    player.WeaponStartPull(false);
    ASSERT_TRUE(StepUntilHeld(player));
    EXPECT_FALSE(player.dotsParent.Get()->GetEntity().IsActiveSelf());
}

TEST_F(LevelEndTest, ALostLevelMakesOnlyThePlayerLoseAndClearsEveryonesEarlierWeapons) {
    RaiseEvent("GameOver");
    EXPECT_TRUE(player.GetAnimator()->GetBool(player.LoseAnim));
    EXPECT_FALSE(opponent.GetAnimator()->GetBool(opponent.LoseAnim));
    EXPECT_TRUE(player.WeaponCycle().notReady && opponent.WeaponCycle().notReady);
    ExpectEarlierWeaponsDestroyed();
}

// The list of weapons to clear at a level end does not grow over a session: the ones a level end
// destroyed are forgotten when the next thrown one joins.
TEST_F(LevelEndTest, WeaponsALevelEndDestroyedAreForgottenWhenTheNextThrowJoins) {
    RaiseEvent("GameOver");
    ExpectEarlierWeaponsDestroyed();
    RaiseEvent("SectionStart");
    HoldAndRelease(20);
    ASSERT_TRUE(StepUntil(
        [&] {
            return player.WeaponCycle().allWeapons.size() != 1u ||
                   player.WeaponCycle().allWeapons[0].Get() != nullptr;
        },
        5 * 60));
    ASSERT_EQ(player.WeaponCycle().allWeapons.size(), 1u);
    EXPECT_NE(player.WeaponCycle().allWeapons[0].Get(), nullptr) << "the new throw, not the destroyed one";
}

// A knife can still leave the hand after a level is decided: launched in its last fifth of a
// second (the re-arm has not replaced it yet), or by a throw released just before the end whose
// clip lets go after it. Neither may be left lying where the next level's gates are built.
TEST_F(ThrowerEventsTest, NoKnifeThrownAtALevelsEndOutlivesIt) {
    const struct {
        const char* what;
        const char* end;
        // Frames from the launch to the level's end; below 0, the launch comes after it.
        int launchToEnd;
    } rows[] = {
        {"launched just before a win", "SectionCompleted", 5},
        {"launched just before a loss", "GameOver", 5},
        {"let go after a win", "SectionCompleted", -1},
    };
    ThrowController& player = AddPlayer();
    StepFrames(1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Unlock();
        ASSERT_TRUE(StepUntilHeld(player));
        HoldAndRelease(10);
        if (row.launchToEnd < 0) {
            // The throw trigger is in; the clip's release has not come yet.
            StepFrames(11);
            ASSERT_FALSE(player.WeaponCycle().hasWeapon);
            ASSERT_TRUE(InHand(player, player.weapon.Get()->GetEntity()));
            RaiseEvent(row.end);
        }
        Entity* launched = StepUntilLaunch(player);
        ASSERT_NE(launched, nullptr);
        const platform::Ref<Entity> knife(launched);
        if (row.launchToEnd >= 0) {
            StepFrames(row.launchToEnd);
            RaiseEvent(row.end);
        }
        // Whichever happens, it is gone by the time the next level has started.
        StepFrames(1);
        RaiseEvent("SectionStart", "RESTART");
        EXPECT_TRUE(knife.Get() == nullptr || !knife.Get()->IsActiveInHierarchy())
            << "out of play at the level start, before that frame's physics";
        StepFrames(1);
        EXPECT_EQ(knife.Get(), nullptr);
        ASSERT_TRUE(StepUntilHeld(player)) << "a new knife in the hand";
        EXPECT_EQ(player.hand.Get()->GetChildCount(), 1) << "one knife in the hand";
    }
}

TEST_F(ThrowerEventsTest, ALevelStartPutsEveryoneBackAndZeroesTheBarAndTheOpponentsCounters) {
    BuildSections(4);
    ThrowController& player = AddTraveller("Player", 0.0f, MovingTypePl::Teleport);
    ThrowController& opponent = AddTraveller("Opponent", -4.0f, MovingTypePl::Teleport);
    StepFrames(1);
    Unlock();
    RaiseEvent("SECTIONDONE", "Player");
    RaiseEvent("SECTIONDONE", "Opponent");
    opponent.IncreaseAIScore(3);
    player.dotsParent.Get()->GetEntity().SetActive(false);
    StepSeconds(1.0);

    RaiseEvent("SectionStart", "RESTART");
    EXPECT_EQ(player.GetTransform().GetPosition(), glm::vec3(0.0f));
    EXPECT_EQ(opponent.GetTransform().GetPosition(), glm::vec3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(player.Travel().startSection, 0);
    EXPECT_TRUE(player.dotsParent.Get()->GetEntity().IsActiveSelf());
    EXPECT_EQ(opponent.WeaponCycle().hitScoreAI, 0);
    EXPECT_FLOAT_EQ(bar->GetCurrent(), 0.0f);
    EXPECT_FLOAT_EQ(bar->GetMaximum(), 4.0f);
    StepSeconds(0.5);
    EXPECT_EQ(opponent.uiHitCnter.Get()->text, "0");
}

TEST_F(ThrowerEventsTest, ACameraResetSwitchesTheCamerasOffAndPutsThemBack) {
    ThrowController& player = AddTraveller("Player", 0.0f, MovingTypePl::Teleport);
    StepFrames(1);
    cameras[2]->SetActive(true);
    cameras[0]->GetTransform().SetPosition({3.0f, 3.0f, 30.0f});
    cameras[1]->GetTransform().SetPosition({1.0f, 1.0f, 40.0f});
    events.Clear();
    RaiseEvent("RESETCAM");
    EXPECT_FALSE(cameras[0]->IsActiveSelf());
    EXPECT_FALSE(cameras[2]->IsActiveSelf());
    for (Entity* camera : {cameras[0], cameras[1]}) {
        EXPECT_EQ(camera->GetTransform().GetPosition(), player.Travel().camfollowStartPos);
    }
    EXPECT_EQ(player.Travel().camfollowStartPos, glm::vec3(0.0f, 6.0f, -10.0f));
    EXPECT_EQ(events.Sequence(), (std::vector<std::string>{"RESETCAM", "Camera:StopFollowing"}));
}

TEST_F(ThrowerEventsTest, ATeleportingPlayerMovesToTheNextStandOnItsLaneWithTheFollowCameraForASecond) {
    BuildSections(4);
    ThrowController& player = AddTraveller("Player", 0.0f, MovingTypePl::Teleport);
    ThrowController& opponent = AddTraveller("Opponent", -4.0f, MovingTypePl::Teleport);
    StepFrames(1);
    Unlock();
    cameras[0]->SetActive(false);
    events.Clear();

    RaiseEvent("SECTIONDONE", "Player");
    EXPECT_EQ(player.GetTransform().GetPosition(), glm::vec3(0.0f, 1.5f, 16.0f));
    EXPECT_EQ(opponent.GetTransform().GetPosition(), glm::vec3(-4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(cameras[0]->IsActiveSelf());
    EXPECT_EQ(events.Sequence(), (std::vector<std::string>{"SECTIONDONE:Player", "Camera:SetTargetCharacter",
                                                           "Camera:StartFollowing", "CHECKPOS"}));
    EXPECT_FLOAT_EQ(bar->GetCurrent(), 1.0f);
    EXPECT_FLOAT_EQ(bar->GetMaximum(), 4.0f);

    cameras[0]->GetTransform().SetPosition({0.0f, 6.0f, 6.0f});
    StepFrames(59);
    EXPECT_TRUE(cameras[0]->IsActiveSelf());
    StepFrames(1);
    EXPECT_FALSE(cameras[0]->IsActiveSelf());
    EXPECT_EQ(cameras[1]->GetTransform().GetPosition(), glm::vec3(0.0f, 6.0f, 6.0f));

    // An opponent advances too, but leaves the cameras and the bar alone.
    events.Clear();
    RaiseEvent("SECTIONDONE", "Opponent");
    EXPECT_EQ(opponent.GetTransform().GetPosition(), glm::vec3(-4.0f, 1.5f, 16.0f));
    EXPECT_EQ(events.Sequence(), (std::vector<std::string>{"SECTIONDONE:Opponent", "CHECKPOS"}));
    EXPECT_FLOAT_EQ(bar->GetCurrent(), 1.0f);
}

TEST_F(ThrowerEventsTest, ARunTakesTwoSecondsAlongItsCurveAndEndsAtTheStartHeight) {
    BuildSections(4);
    ThrowController& runner = AddTraveller("Opponent", -4.0f, MovingTypePl::Run);
    StepFrames(1);
    RaiseEvent("SECTIONDONE", "Opponent");
    EXPECT_TRUE(runner.Travel().runNow);
    EXPECT_EQ(runner.Travel().nextPos, glm::vec3(-4.0f, 1.5f, 16.0f));
    EXPECT_EQ(runner.Travel().newCurvePoint, glm::vec3(-4.0f, 1.5f, 12.0f));
    StepFrames(60);
    const glm::vec3 halfway = runner.GetTransform().GetPosition();
    EXPECT_NEAR(halfway.z,
                ThrowController::GetQuadraticCurvePoint(0.5f - 1.0f / 120.0f, {-4, 0, 0}, {-4, 1.5f, 12},
                                                        {-4, 1.5f, 16})
                    .z,
                1e-3f);
    ASSERT_TRUE(StepUntil([&] { return !runner.Travel().runNow; }, 62));
    EXPECT_EQ(runner.GetTransform().GetPosition(), glm::vec3(-4.0f, 0.0f, 16.0f))
        << "back at the start height";
    EXPECT_EQ(log.CountExactly("END REACHED: Opponent"), 1);
}

TEST_F(ThrowerEventsTest, AJumpPadDuringARunTurnsTheRestIntoAHalfSecondArc) {
    BuildSections(2);
    ThrowController& runner = AddTraveller("Opponent", -4.0f, MovingTypePl::Run);
    Entity& pad = AddVolume("Jump", {-4.0f, 0.5f, 5.0f}, {2.0f, 2.0f, 1.0f});
    StepFrames(1);
    RaiseEvent("SECTIONDONE", "Opponent");
    ASSERT_TRUE(StepUntil([&] { return runner.speedMove == 2.0f; }, 120)) << "the pad was never crossed";
    EXPECT_EQ(log.CountExactly("JUMP!!Opponent"), 1);
    EXPECT_EQ(runner.Travel().newStartPos, glm::vec3(-4.0f, 0.0f, pad.GetTransform().GetPosition().z));
    EXPECT_FLOAT_EQ(runner.Travel().newCurvePoint.y, 7.0f);
    EXPECT_TRUE(StepUntil([&] { return !runner.Travel().runNow; }, 31));
    EXPECT_EQ(runner.GetTransform().GetPosition(), glm::vec3(-4.0f, 0.0f, 16.0f));
}

TEST_F(ThrowerEventsTest, PastTheLastSectionTheThrowerRunsOnAndAnnouncesItsFinishASecondLater) {
    BuildSections(2);
    ThrowController& player = AddTraveller("Player", 0.0f, MovingTypePl::Teleport);
    StepFrames(1);
    Unlock();
    RaiseEvent("SECTIONDONE", "Player");
    events.Clear();
    RaiseEvent("SECTIONDONE", "Player");
    EXPECT_TRUE(player.WeaponCycle().notReady);
    EXPECT_EQ(player.GetTransform().GetPosition(), glm::vec3(0.0f, 1.5f, 41.0f));
    EXPECT_FLOAT_EQ(bar->GetCurrent(), 2.0f);
    RaiseEvent("SECTIONDONE", "Player");
    EXPECT_EQ(player.GetTransform().GetPosition(), glm::vec3(0.0f, 1.5f, 41.0f)) << "finished once";

    StepFrames(59);
    EXPECT_EQ(events.Count("LASTHOLE"), 0);
    StepFrames(1);
    EXPECT_EQ(events.Count("LASTHOLE", "Player"), 1);
    EXPECT_TRUE(cameras[2]->IsActiveSelf());
    EXPECT_EQ(cameras[2]->GetTransform().GetPosition(), glm::vec3(10.0f, 12.0f, 36.0f));
    EXPECT_EQ(player.GetAnimator()->GetCurrentStateName(), "Victory");
}

TEST_F(ThrowerEventsTest, ALevelStartEndsARunOrAFinishOfTheLevelBefore) {
    BuildSections(2);
    ThrowController& runner = AddTraveller("Opponent", -4.0f, MovingTypePl::Run);
    StepFrames(1);
    // Mid-way between the sections when the next level starts: it stays at its start, standing.
    RaiseEvent("SECTIONDONE", "Opponent");
    StepFrames(30);
    RaiseEvent("SectionStart", "RESTART");
    StepSeconds(3);
    EXPECT_FALSE(runner.Travel().runNow);
    EXPECT_EQ(runner.GetTransform().GetPosition(), glm::vec3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(runner.Travel().startSection, 0);

    // On its finish run: neither that run nor its finish is carried into the new level.
    RaiseEvent("SectionStart");
    RaiseEvent("SECTIONDONE", "Opponent");
    RaiseEvent("SECTIONDONE", "Opponent");
    ASSERT_TRUE(runner.WeaponCycle().notReady) << "finishing";
    StepFrames(30);
    events.Clear();
    RaiseEvent("SectionStart");
    StepSeconds(3);
    EXPECT_EQ(events.Count("LASTHOLE"), 0);
    EXPECT_EQ(runner.GetTransform().GetPosition(), glm::vec3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(runner.Travel().startSection, 0);
}

// The weapon cycle keeps its own time: a release, a pull, a catch and the new weapon after a
// launch all come during a run without putting the thrower back on its curve.
TEST_F(ThrowerEventsTest, AThrowPullAndCatchDuringARunLeaveTheRunOnItsWay) {
    BuildSections(2);
    ThrowController& player = AddTraveller("Player", 0.0f, MovingTypePl::Run);
    StepFrames(1);
    Unlock();
    RaiseEvent("SECTIONDONE", "Player");
    const std::int64_t runStart = Frame();
    HoldAndRelease(10);
    float farthest = 0.0f;
    bool caught = false;
    while (player.Travel().runNow && Frame() - runStart < 4 * 60) {
        if (!player.WeaponCycle().pulling && !caught && Frame() - runStart > 40) {
            player.WeaponStartPull(false);
            caught = true;
        }
        StepFrames(1);
        const float z = player.GetTransform().GetPosition().z;
        ASSERT_GE(z, farthest) << "moved back " << farthest - z << " at frame " << Frame() - runStart;
        farthest = z;
    }
    EXPECT_FALSE(player.Travel().runNow);
    EXPECT_EQ(player.WeaponCycle().allWeapons.size(), 1u) << "a knife was thrown on the way";
    EXPECT_FALSE(player.WeaponCycle().pulling) << "and the pull ended in its catch";
    EXPECT_LE(Frame() - runStart, 2 * 60 + 2) << "a run takes two seconds, whatever the hand does";
    EXPECT_EQ(player.GetTransform().GetPosition(), glm::vec3(0.0f, 0.0f, 16.0f));
}

} // namespace
} // namespace sky::throwing
