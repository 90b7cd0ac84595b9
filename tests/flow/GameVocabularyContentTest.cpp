// The game's tags against its content: every tag an entity in content/ carries is one the code or
// the layer table knows (a misspelt tag in a template would otherwise just never match), and every
// tag the code compares is carried by some entity (or is openly waiting for its template). Event
// names the content gives zones to raise (fields ending in "EventName") must be the game's too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/GameEvents.h"
#include "flow/GameTags.h"
#include "platform/render/RenderSystem.h"

namespace sky::flow {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Where each word was found, for the failure message.
using Found = std::multimap<std::string, std::string>;

struct ContentWords {
    Found tags;       // every entity's "tag"
    Found eventNames; // every string field whose name ends in "EventName"
    std::set<std::string> layers;
};

void Collect(const Json& node, const std::string& file, ContentWords& words) {
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (value.is_string() && key == "tag") {
                words.tags.emplace(value.get<std::string>(), file);
            } else if (value.is_string() && key.ends_with("EventName")) {
                words.eventNames.emplace(value.get<std::string>(), file);
            } else {
                Collect(value, file, words);
            }
        }
    } else if (node.is_array()) {
        for (const Json& element : node) {
            Collect(element, file, words);
        }
    }
}

ContentWords ReadContent() {
    ContentWords words;
    const fs::path root = SKY_CONTENT_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        const Json file = Json::parse(in);
        const std::string name = fs::relative(entry.path(), root).string();
        if (file.value("kind", "") == "layers") {
            for (const auto& [layer, number] : file.at("layers").items()) {
                words.layers.insert(layer);
            }
        } else {
            Collect(file, name, words);
        }
    }
    return words;
}

template <class Words> bool Knows(const Words& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

class GameVocabularyContent : public ::testing::Test {
protected:
    const ContentWords content = ReadContent();
};

TEST_F(GameVocabularyContent, EveryTagAndEventNameInContentIsOneTheCodeOrTheLayerTableKnows) {
    ASSERT_FALSE(content.tags.empty()) << "no tags read from " << SKY_CONTENT_DIR;
    for (const auto& [name, file] : content.eventNames) {
        EXPECT_TRUE(Knows(GameEvents::All, name)) << file << " raises \"" << name << "\", which nobody hears";
    }
    for (const auto& [tag, file] : content.tags) {
        const bool known = Knows(GameTags::All, tag) || content.layers.contains(tag) ||
                           tag == platform::RenderSystem::MainCameraTag;
        EXPECT_TRUE(known) << file << " tags an entity \"" << tag << "\", which nothing compares";
    }
}

TEST_F(GameVocabularyContent, EveryTagTheCodeComparesIsCarriedUnlessItWaitsForItsTemplate) {
    for (const std::string_view tag : GameTags::All) {
        const bool carried = content.tags.contains(std::string(tag));
        if (Knows(GameTags::AwaitingContent, tag)) {
            EXPECT_FALSE(carried) << "\"" << tag << "\" is in content/ now: strike it off AwaitingContent";
        } else {
            EXPECT_TRUE(carried) << "no entity in content/ is tagged \"" << tag << "\"";
        }
    }
}

} // namespace
} // namespace sky::flow
