// The game's folders include one way: the thrower and the runner sit on top, the flow (manager,
// spawner, zones) below them, the display below the flow, the engine at the bottom. The display
// reads only the game's vocabulary headers, which hold words and plain data and no components.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace sky::flow {
namespace {

namespace fs = std::filesystem;

// Headers of src/flow that any game folder may include: names, ids, the level index and the
// face a thrown weapon shows the zones.
const std::set<std::string> Vocabulary{"flow/GameEvents.h", "flow/GameTags.h", "flow/HudIds.h",
                                       "flow/LevelIndex.h", "flow/ThrownWeapon.h"};

// The folders each game folder may include besides its own, the engine and the vocabulary.
const std::map<std::string, std::set<std::string>> MayInclude{
    {"ui", {}},
    {"targets", {}},
    {"flow", {"ui"}},
    {"throwing", {"flow", "ui", "targets"}},
};

TEST(GameFolders, EachIncludesOnlyTheFoldersBelowIt) {
    const fs::path src = SKY_SOURCE_DIR;
    const std::regex include(R"re(^\s*#include\s+"([a-z]+)/([^"]+)")re");
    int read = 0;
    for (const auto& [folder, below] : MayInclude) {
        for (const auto& entry : fs::directory_iterator(src / folder)) {
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) {
                    continue;
                }
                const std::string target = match[1];
                const std::string header = target + "/" + match[2].str();
                const bool allowed = target == folder || target == "platform" || below.contains(target) ||
                                     Vocabulary.contains(header);
                EXPECT_TRUE(allowed) << folder << "/" << entry.path().filename().string() << " includes "
                                     << header;
            }
            ++read;
        }
    }
    EXPECT_GT(read, 20) << "the game's sources were not found under " << src;
}

} // namespace
} // namespace sky::flow
