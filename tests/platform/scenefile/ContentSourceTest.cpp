// Where content comes from: one spelling per content path, files read from a folder with a
// size limit, and the content root found from a file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/scenefile/ContentPath.h"
#include "platform/scenefile/ContentSource.h"

namespace sky::platform {
namespace {

// Each row pairs a written path with its expected spelling. A path may climb only out of folders
// it has entered: "a/b/../../c.json" goes down two and up two and gives c.json, while
// "a/../../outside.json" goes up once more than it went down and is refused.
TEST(ContentPaths, EachFileHasOneSpellingAndNothingLeavesTheRoot) {
    const struct {
        const char* written;
        // nullopt means the path must be refused, so comparing the optional checks both the
        // refusal and the exact spelling.
        std::optional<std::string> normal;
    } cases[] = {
        {"templates/Weapon.json", "templates/Weapon.json"},
        {"./templates//Weapon.json", "templates/Weapon.json"},
        {"templates/enemies/../Weapon.json", "templates/Weapon.json"},
        {"a/b/../../c.json", "c.json"},
        {"../outside.json", std::nullopt},
        {"a/../../outside.json", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"C:/content/x.json", std::nullopt},
        {"templates\\Weapon.json", std::nullopt},
        {"templates/", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"bad\nname.json", std::nullopt},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(NormaliseContentPath(row.written), row.normal) << "written: " << row.written;
    }
}

class ContentFolder : public ::testing::Test {
protected:
    ContentFolder() {
        // This also makes the root itself, and it has to come before the writes, because an
        // ofstream does not create missing folders.
        std::filesystem::create_directories(root / "scenes" / "deep");
        Write(root / "layers.json", "{}");
        // Exactly 100 bytes, so that limits of 100 and 99 test both sides of the size check.
        Write(root / "scenes" / "deep" / "Level.json", std::string(100, 'x'));
    }
    ~ContentFolder() override { std::filesystem::remove_all(root); }

    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // when this returns. Binary mode keeps the byte count equal to the text's length on every
    // platform.
    static void Write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }

    // The test's name gives each of the fixture's tests its own folder. current_test_info() is
    // null outside a running test, so this fixture can only be built by one.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("skythrow-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(ContentFolder, FilesAreReadWholeWithinTheSizeLimitAndFoldersAreNotFiles) {
    const DirectoryContent content(root);
    const ContentFile read = content.Read("scenes/deep/Level.json", 100);
    EXPECT_EQ(read.status, ContentFile::Status::Ok);
    EXPECT_EQ(read.text.size(), 100u);
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99.
    EXPECT_EQ(content.Read("scenes/deep/Level.json", 99).status, ContentFile::Status::TooLarge);
    EXPECT_EQ(content.Read("scenes/Gone.json", 100).status, ContentFile::Status::Missing);
    // The folder exists, so the answer differs from the one for a path with nothing behind it.
    EXPECT_EQ(content.Read("scenes", 100).status, ContentFile::Status::Unreadable);
    EXPECT_EQ(content.DisplayName("scenes/deep/Level.json"),
              (root / "scenes/deep/Level.json").generic_string());
}

TEST_F(ContentFolder, TheContentRootIsTheNearestFolderAboveAFileThatHoldsTheLayerTable) {
    // Neither deep nor scenes holds layers.json, so the search has to climb past both.
    EXPECT_EQ(DirectoryContent::FindRoot(root / "scenes" / "deep" / "Level.json"), root);
    EXPECT_EQ(DirectoryContent::FindRoot(root / "layers.json"), root);
    std::filesystem::remove(root / "layers.json");
    EXPECT_EQ(DirectoryContent::FindRoot(root / "scenes" / "deep" / "Level.json"), root / "scenes" / "deep")
        << "without a layer table the file's own folder is the root";
}

TEST(MemoryContents, FilesAreFoundByTheirNormalSpelling) {
    MemoryContent content;
    // Add must bring its key to the normal spelling, or the plain path below would not find the
    // file.
    content.Add("./templates/../templates/A.json", "{}");
    EXPECT_EQ(content.Read("templates/A.json", 10).status, ContentFile::Status::Ok);
    // The text "{}" is two bytes, one more than this limit allows.
    EXPECT_EQ(content.Read("templates/A.json", 1).status, ContentFile::Status::TooLarge);
    EXPECT_EQ(content.Read("templates/B.json", 10).status, ContentFile::Status::Missing);
}

} // namespace
} // namespace sky::platform
