// The game's folders include one way: the thrower and the runner sit on top, the flow (manager,
// spawner, zones) below them, the display below the flow, the engine at the bottom. The display
// reads only the game's vocabulary headers, which hold words and plain data and no components.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace sky::flow {
namespace {

namespace fs = std::filesystem;

// Headers of src/flow that any game folder may include: names, ids, the level index, the face a
// thrown weapon shows the zones and the explosives, and the face an explosive shows the level build.
const std::set<std::string> Vocabulary{
    "flow/GameEvents.h",   "flow/GameTags.h",       "flow/HudIds.h",         "flow/LevelIndex.h",
    "flow/ThrownWeapon.h", "flow/LevelExplosive.h", "flow/ShieldHitRecord.h"};

// The folders each game folder may include besides its own, the engine and the vocabulary.
const std::map<std::string, std::set<std::string>> MayInclude{
    {"ui", {}},
    {"flow", {"ui"}},
    // The level's props take their copies from the pool and read the zones they land in.
    {"targets", {"flow", "ui"}},
    {"throwing", {"flow", "ui", "targets"}},
};

// The header of a line `#include "folder/name.h"`, or nothing for any other line.
std::optional<std::string> QuotedInclude(std::string_view line) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string_view::npos || !line.substr(hash).starts_with("#include")) {
        return std::nullopt;
    }
    const std::size_t open = line.find('"', hash);
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(line.substr(open + 1, close - open - 1));
}

TEST(GameFolders, EachIncludesOnlyTheFoldersBelowIt) {
    const fs::path src = SKY_SOURCE_DIR;
    int read = 0;
    for (const auto& [folder, below] : MayInclude) {
        for (const auto& entry : fs::directory_iterator(src / folder)) {
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                const std::optional<std::string> header = QuotedInclude(line);
                const std::size_t slash = header ? header->find('/') : std::string::npos;
                if (slash == std::string::npos) {
                    continue;
                }
                const std::string target = header->substr(0, slash);
                const bool allowed = target == folder || target == "platform" || below.contains(target) ||
                                     Vocabulary.contains(*header);
                EXPECT_TRUE(allowed) << folder << "/" << entry.path().filename().string() << " includes "
                                     << *header;
            }
            ++read;
        }
    }
    EXPECT_GT(read, 20) << "the game's sources were not found under " << src;
}

} // namespace
} // namespace sky::flow
