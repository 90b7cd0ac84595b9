// The names, the ranking and the boss in whole runs of the game's scene by the headless runner:
// in the run's own trace every "SectionStart", "CHECKPOS" and "LASTHOLE" is followed one frame
// later by one "CROWN" per thrower; the crown is over the leader alone; the labels show drawn
// names and the stored player name; every fourth level ends at the boss, who goes up when it is
// won and stands whole again at the next boss level.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "flow/GameEvents.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/events/EventListener.h"
#include "platform/events/GameEvent.h"
#include "platform/ui/WorldText.h"
#include "runner/HeadlessRun.h"
#include "targets/BossHelper.h"
#include "targets/ExlpodeMe.h"
#include "ui/PlayerUIMgr.h"

namespace sky::runner {
namespace {

using namespace platform;
namespace Events = flow::GameEvents;

const char* const RankedThrowers[] = {"Player", "Lefty", "Righty", "Rival"};

// What happens at a win: whether the boss's end piece was up, and whether its explosive went off.
class WinWatch final : public EventListener<GameEvent> {
public:
    explicit WinWatch(World& world) : world_(world) { world_.Events().Subscribe<GameEvent>(*this); }
    ~WinWatch() override { world_.Events().Unsubscribe<GameEvent>(*this); }
    WinWatch(const WinWatch&) = delete;
    WinWatch& operator=(const WinWatch&) = delete;

    void OnEvent(const GameEvent& event) override {
        if (event.EventName == Events::SectionStart) {
            ++levelStarts;
            // Every crown is off until the ranking names the leader a frame later.
            lastCrown.clear();
            bossAtStart.push_back(world_.Find("BossCastle")->IsActiveInHierarchy());
            castleAtStart.push_back(world_.Find("Castle")->IsActiveInHierarchy());
            const auto* boss =
                world_.Find("BossCastle")->GetComponentInChildren<targets::BossHelper>(true)->expldScr.Get();
            bossWholeAtStart.push_back(!boss->bombHasExploded && boss->model->IsActiveInHierarchy());
        }
        if (event.EventName == Events::SectionCompleted) {
            winsAtLevel.push_back(levelStarts);
        }
        if (event.EventName == Events::CROWN) {
            lastCrown = event.EventValue;
        }
    }

    int levelStarts = 0;
    std::vector<bool> bossAtStart;
    std::vector<bool> castleAtStart;
    std::vector<bool> bossWholeAtStart;
    std::vector<int> winsAtLevel;
    std::string lastCrown;

private:
    World& world_;
};

TEST(RankingCourse, EveryRankingEventIsFollowedOneFrameLaterByACrownPerThrowerAndTheBossComesFourth) {
    const std::filesystem::path trace = std::filesystem::path(::testing::TempDir()) /
                                        ("ranking-course-" + std::to_string(::getpid()) + ".jsonl");
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.seed = 2;
    options.levels = 9;
    options.traceFile = trace;
    std::ostringstream out;
    std::ostringstream err;
    {
        const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, err);
        ASSERT_NE(run, nullptr) << err.str();
        World& world = run->GetWorld();
        world.GetSettings().SetString("CurPlayer", "Ada");
        WinWatch watch(world);
        std::map<std::string, Entity*> throwers;
        for (const char* name : RankedThrowers) {
            throwers[name] = world.Find(name);
            ASSERT_NE(throwers[name], nullptr) << name;
        }
        const targets::ExlpodeMe* boss =
            world.Find("BossCastle")->GetComponentInChildren<targets::BossHelper>(true)->expldScr.Get();
        ASSERT_NE(boss, nullptr);

        std::vector<std::string> faults;
        bool bossWentUp = false;
        while (run->Step(out, err)) {
            // Between the ranking's checks exactly the leader wears a crown.
            if (!watch.lastCrown.empty() && faults.size() < 10) {
                for (const auto& [name, thrower] : throwers) {
                    const bool crowned = thrower->GetTransform().Find("Crown")->GetEntity().IsActiveSelf();
                    if (crowned != (name == watch.lastCrown)) {
                        faults.push_back(name + (crowned ? " wears" : " lacks") + " the crown at frame " +
                                         std::to_string(world.GetTime().FrameCount()));
                    }
                }
            }
            bossWentUp = bossWentUp || boss->bombHasExploded;
        }
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
        ASSERT_EQ(run->Results().size(), 9u) << out.str() << err.str();

        EXPECT_EQ(throwers["Player"]->GetComponent<ui::PlayerUIMgr>()->NamePlayerTMP->text, "Ada");
        for (const char* name : {"Lefty", "Righty", "Rival"}) {
            const std::string& label = throwers[name]->GetComponent<ui::PlayerUIMgr>()->NamePlayerTMP->text;
            EXPECT_GE(label.size(), 4u) << name << ": " << label;
            EXPECT_NE(label, "Thrower") << name << " drew a name";
        }

        // The fourth level played (after three wins) is a boss level; the others end at the castle.
        int won = 0;
        int bossStarts = 0;
        for (int level = 1; level <= watch.levelStarts; ++level) {
            const bool boss = watch.bossAtStart[static_cast<std::size_t>(level - 1)];
            EXPECT_NE(boss, watch.castleAtStart[static_cast<std::size_t>(level - 1)])
                << "one end piece at a time";
            EXPECT_EQ(boss, won % 4 == 3) << "level start " << level << " after " << won << " wins";
            if (boss) {
                ++bossStarts;
                EXPECT_TRUE(watch.bossWholeAtStart[static_cast<std::size_t>(level - 1)])
                    << "the boss stands whole at level start " << level;
            }
            for (int at : watch.winsAtLevel) {
                won += at == level ? 1 : 0;
            }
        }
        EXPECT_GE(bossStarts, 2) << "the fourth and the eighth level: " << out.str();
        EXPECT_TRUE(bossWentUp) << "the boss level was won, so the boss exploded: " << out.str();
    }

    std::ifstream lines(trace);
    ASSERT_TRUE(lines.good()) << trace;
    std::map<std::int64_t, int> ranked;
    std::map<std::int64_t, std::vector<std::string>> crowns;
    std::string line;
    while (std::getline(lines, line)) {
        const nlohmann::json entry = nlohmann::json::parse(line);
        if (!entry.contains("event")) {
            continue;
        }
        const std::string name = entry["event"];
        const std::int64_t frame = entry["frame"];
        if (name == Events::SectionStart || name == Events::CHECKPOS || name == Events::LASTHOLE) {
            ++ranked[frame];
        } else if (name == Events::CROWN) {
            crowns[frame].push_back(entry["value"]);
        }
    }
    std::filesystem::remove(trace);
    ASSERT_GT(ranked.size(), 20u);
    for (const auto& [frame, checks] : ranked) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const auto next = crowns.find(frame + 1);
        ASSERT_NE(next, crowns.end());
        EXPECT_EQ(next->second.size(), 4u * static_cast<std::size_t>(checks))
            << "four throwers, one pass each";
        for (const std::string& leader : next->second) {
            EXPECT_EQ(leader, next->second.front()) << "every pass of a frame names the same leader";
        }
    }
    for (const auto& [frame, leaders] : crowns) {
        EXPECT_TRUE(ranked.contains(frame - 1)) << "a CROWN at frame " << frame << " that no event asked for";
    }
}

} // namespace
} // namespace sky::runner
