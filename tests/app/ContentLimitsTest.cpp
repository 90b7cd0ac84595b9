// The game's own content with one number pushed out of its declared range at a time: the loader
// refuses each with its file and JSON pointer, and takes the range's ends themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "runner/GameTypes.h"

namespace sky::runner {
namespace {

using namespace platform;
namespace fs = std::filesystem;

// The pointer of the first component of `type` in a scene or template document.
std::string ComponentPointer(const nlohmann::json& value, const std::string& type,
                             const std::string& at = "") {
    // An object counts as a component only when its "type" matches and it has "fields". A missing
    // "type" reads as the empty string instead of throwing.
    if (value.is_object() && value.value("type", "") == type && value.contains("fields")) {
        return at;
    }
    if (value.is_object() || value.is_array()) {
        // For an array, items() gives the index as the key, so array steps become pointer parts
        // such as "/0". The search goes depth first and stops at the first match; an empty string
        // means there is none in this branch.
        for (const auto& [key, child] : value.items()) {
            if (std::string found = ComponentPointer(child, type, at + "/" + key); !found.empty()) {
                return found;
            }
        }
    }
    return "";
}

class ContentLimits : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs again for each row of the table below, so registering the types must bear being
        // repeated.
        RegisterGameTypes();
        root_ = fs::path(::testing::TempDir()) / "skythrow_content_limits";
        // The copy below fails on a file that already exists, so whatever the previous row or a
        // broken-off run left has to go first.
        fs::remove_all(root_);
        fs::copy(SKY_CONTENT_DIR, root_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Sets `field` (a pointer below the component's fields) of the first `type` component in
    // `file` and validates `file`; the pointer written and the problem lines.
    std::string Validate(const std::string& file, const std::string& type, const std::string& field,
                         const nlohmann::json& value, std::string& pointer) {
        // The ordered document keeps the file's own key order when it is written back. The search
        // takes a plain json, which sorts object keys, so "first" means first in sorted order;
        // keys and indices are the same in both, so the pointer fits either.
        std::ifstream in(root_ / file);
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(in);
        const std::string component = ComponentPointer(nlohmann::json::parse(document.dump()), type);
        EXPECT_FALSE(component.empty()) << type << " in " << file;
        pointer = component + "/fields" + field;
        // Indexing by pointer adds an object member that is not there, so a field the file leaves
        // out is set too.
        document[nlohmann::ordered_json::json_pointer(pointer)] = value;
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the library reads it.
        std::ofstream(root_ / file) << document.dump(2);
        ContentLibrary library(std::make_unique<DirectoryContent>(root_));
        std::string lines;
        for (const std::string& line : library.Validate(file).Lines()) {
            lines += line + "\n";
        }
        return lines;
    }

    fs::path root_;
};

TEST_F(ContentLimits, ANumberOutsideItsFieldsRangeIsRefusedWithItsPointerAndTheEndsAreTaken) {
    const struct {
        const char* file;
        const char* type;
        const char* field;
        // Held as JSON so that each number keeps its kind: 20000 stays an integer and 1e30 a
        // floating-point number, as their problem texts show.
        nlohmann::json value;
        const char* problem; // empty: valid
    } rows[] = {
        {"scenes/SampleScene.json", "ObjectPooler", "/itemsToPool/0/amountToPool", 20000,
         "20000 is outside the range of amountToPool: 0 to 500"},
        {"scenes/SampleScene.json", "ObjectPooler", "/itemsToPool/0/amountToPool", -1,
         "-1 is outside the range of amountToPool: 0 to 500"},
        {"scenes/SampleScene.json", "ObjectPooler", "/itemsToPool/0/amountToPool", 500, ""},
        {"templates/Thrower.json", "ThrowController", "/NUM_DOTS_TO_SHOW", 1000000,
         "1000000 is outside the range of NUM_DOTS_TO_SHOW: 0 to 300"},
        {"templates/Thrower.json", "ThrowController", "/NUM_DOTS_TO_SHOW", 0, ""},
        {"scenes/SampleScene.json", "LevelSectionSpawner", "/levelsData/0/numOfSections", 100000,
         "100000 is outside the range of numOfSections: 0 to 100"},
        {"scenes/SampleScene.json", "LevelSectionSpawner", "/minSpaceIsland", 1e30,
         "1e+30 is outside the range of minSpaceIsland: 0 to 1000"},
        {"scenes/SampleScene.json", "LevelSectionSpawner", "/minSpaceIsland", 1000.0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.file) + " " + row.field + " = " + row.value.dump());
        // Puts the shipped files back before each row, on top of the call the framework already
        // made. Otherwise the 100000 written to numOfSections would still be in SampleScene.json
        // for the minSpaceIsland rows: 1e30 would give two problem lines, and 1000.0 would not be
        // valid.
        SetUp();
        std::string pointer;
        const std::string lines = Validate(row.file, row.type, row.field, row.value, pointer);
        if (std::string(row.problem).empty()) {
            EXPECT_EQ(lines, "");
        } else {
            // Comparing the whole text also proves that this is the only problem reported.
            EXPECT_EQ(lines,
                      (root_ / row.file).generic_string() + ": " + pointer + ": " + row.problem + "\n");
        }
    }
}

} // namespace
} // namespace sky::runner
