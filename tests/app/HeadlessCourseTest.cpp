// Whole runs of the game's scene by the headless runner, watched frame by frame for what a player
// would see go wrong over many levels: a level decided by something the attempt before left
// waiting, a section passed by a weapon of the level before, a thrower thrown back along its run,
// two weapons in one hand, a fever gauge that never fills. The seeds are ones that showed each of
// these once.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "flow/GameEvents.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/events/EventListener.h"
#include "platform/events/GameEvent.h"
#include "runner/HeadlessRun.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::runner {
namespace {

using namespace platform;
namespace Events = flow::GameEvents;

constexpr int FramesPerSecond = 60;
const char* const Throwers[] = {"Player", "Lefty", "Righty", "Rival"};

// Everything the run's bus carries that matters here, with the frame it came in.
class CourseWatch final : public EventListener<GameEvent> {
public:
    explicit CourseWatch(World& world) : world_(world) { world_.Events().Subscribe<GameEvent>(*this); }
    ~CourseWatch() override { world_.Events().Unsubscribe<GameEvent>(*this); }
    CourseWatch(const CourseWatch&) = delete;
    CourseWatch& operator=(const CourseWatch&) = delete;

    void OnEvent(const GameEvent& event) override {
        const std::int64_t frame = world_.GetTime().FrameCount();
        const std::string& name = event.EventName;
        if (name == Events::SectionStart) {
            levelStart_ = frame;
            ++levelStarts;
            return;
        }
        if (levelStart_ < 0) {
            return;
        }
        const std::int64_t since = frame - levelStart_;
        if ((name == Events::SectionCompleted || name == Events::GameOver) && since < 3 * FramesPerSecond) {
            faults.push_back(name + " " + std::to_string(since) + " frames into a level (frame " +
                             std::to_string(frame) + ")");
        } else if (name == Events::SECTIONDONE && since < FramesPerSecond * 3 / 2) {
            faults.push_back("SECTIONDONE " + event.EventValue + " " + std::to_string(since) +
                             " frames into a level (frame " + std::to_string(frame) + ")");
        }
        feverUpdates += name == Events::FEVERUPDATE ? 1 : 0;
    }

    [[nodiscard]] std::int64_t LevelStart() const { return levelStart_; }

    std::vector<std::string> faults;
    int levelStarts = 0;
    int feverUpdates = 0;

private:
    World& world_;
    std::int64_t levelStart_ = -1;
};

class HeadlessCourse : public ::testing::TestWithParam<int> {};

TEST_P(HeadlessCourse, EveryLevelIsDecidedByItsOwnThrowsAndNoThrowerIsSentBack) {
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.seed = static_cast<std::uint64_t>(GetParam());
    options.levels = 6;
    std::ostringstream out;
    std::ostringstream err;
    const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, err);
    ASSERT_NE(run, nullptr) << err.str();
    World& world = run->GetWorld();
    CourseWatch watch(world);

    std::map<std::string, throwing::ThrowController*> throwers;
    for (const char* name : Throwers) {
        Entity* entity = world.Find(name);
        ASSERT_NE(entity, nullptr) << name;
        throwers[name] = entity->GetComponent<throwing::ThrowController>();
    }
    std::map<std::string, float> lastZ;
    std::int64_t levelSeen = -1;
    int feverThrows = 0;
    const throwing::WeaponScript* lastFeverLaunch = nullptr;
    std::vector<std::string> faults;
    while (run->Step(out, err)) {
        const bool newLevel = watch.LevelStart() != levelSeen;
        levelSeen = watch.LevelStart();
        for (const auto& [name, thrower] : throwers) {
            // Within a level a thrower only ever moves on: its runs, jumps and finish go forward.
            const float z = thrower->GetTransform().GetPosition().z;
            if (!newLevel && lastZ.count(name) != 0 && z < lastZ[name] - 0.01f && faults.size() < 10) {
                faults.push_back(name + " moved back " + std::to_string(lastZ[name] - z) + " at frame " +
                                 std::to_string(world.GetTime().FrameCount()));
            }
            lastZ[name] = z;
            const Entity& hand = thrower->hand.Get()->GetEntity();
            const auto held = hand.GetComponentsInChildren<throwing::WeaponScript>(true).size();
            if (held > 1 && faults.size() < 10) {
                faults.push_back(name + " holds " + std::to_string(held) + " weapons at frame " +
                                 std::to_string(world.GetTime().FrameCount()));
            }
        }
        const Transform* playerWeapon = throwers["Player"]->weapon.Get();
        if (playerWeapon != nullptr && playerWeapon->GetEntity().GetName() == "FeverKnife(Clone)" &&
            playerWeapon->GetParent() == nullptr) {
            const auto* flight = playerWeapon->GetEntity().GetComponent<throwing::WeaponScript>();
            feverThrows += flight != lastFeverLaunch ? 1 : 0;
            lastFeverLaunch = flight;
        }
    }

    EXPECT_EQ(run->Results().size(), 6u) << out.str() << err.str();
    EXPECT_GE(watch.levelStarts, 6);
    EXPECT_TRUE(watch.faults.empty()) << ::testing::PrintToString(watch.faults);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    EXPECT_GE(watch.feverUpdates, 4) << "the bot's hits fill the player's gauge";
    EXPECT_GE(feverThrows, 1) << "and the player throws the fever knife";
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeadlessCourse, ::testing::Values(1, 3, 8));

} // namespace
} // namespace sky::runner
