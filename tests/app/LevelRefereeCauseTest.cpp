// Why the referee says a level was lost, on the game's own scene: a game over raised in the frame
// of a "MissedKnife" is a loss to misses, one that follows an opponent's "LASTHOLE" is a loss to
// that opponent, and any other is neither.
#include <gtest/gtest.h>

#include <sstream>

#include "flow/GameEvents.h"
#include "platform/core/World.h"
#include "platform/events/GameEvent.h"
#include "runner/HeadlessRun.h"

namespace sky::runner {
namespace {

namespace Events = flow::GameEvents;

TEST(LevelRefereeCause, ALossIsToMissesToAnOpponentOrOtherwiseByWhatCameBeforeTheGameOver) {
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.levels = 3;
    std::ostringstream out;
    std::ostringstream err;
    const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, err);
    ASSERT_NE(run, nullptr) << err.str();
    platform::EventBus& bus = run->GetWorld().Events();
    // Each row ends one level a second into it, between two frames, as the row's events say.
    const struct {
        const char* what;
        void (*end)(platform::EventBus& bus);
        LossCause cause;
    } rows[] = {
        {"the third miss answered by a game over",
         [](platform::EventBus& bus) {
             platform::RaiseGameEvent(bus, Events::MissedKnife, Events::PlayerName);
             platform::RaiseGameEvent(bus, Events::GameOver);
         },
         LossCause::Misses},
        // The game manager raises the game over itself half a second after the opponent's finish.
        {"an opponent past its last section",
         [](platform::EventBus& bus) { platform::RaiseGameEvent(bus, Events::LASTHOLE, "Lefty"); },
         LossCause::Opponent},
        {"a game over with neither",
         [](platform::EventBus& bus) { platform::RaiseGameEvent(bus, Events::GameOver); }, LossCause::Other},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::size_t decided = run->Results().size();
        for (int frame = 0; frame < 60; ++frame) {
            ASSERT_TRUE(run->Step(out, err)) << err.str();
        }
        ASSERT_EQ(run->Results().size(), decided) << "the level was decided before the row ended it";
        row.end(bus);
        while (run->Results().size() == decided && run->Step(out, err)) {
        }
        ASSERT_EQ(run->Results().size(), decided + 1) << err.str();
        const LevelResult& result = run->Results().back();
        EXPECT_FALSE(result.won);
        EXPECT_EQ(result.cause, row.cause);
    }
}

} // namespace
} // namespace sky::runner
