// FileSettings against real files in a fresh temporary folder per test: persistence across
// processes, the file's layout, damaged and unwritable files, and where the file lives by default.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/settings/FileSettings.h"

namespace sky::platform {
namespace {

namespace fs = std::filesystem;

// Binary mode hands the bytes back exactly as stored. A file that can't be opened yields an empty
// string, the same as an empty file, so a comparison with non-empty bytes also fails when the file
// is missing.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening truncates whatever was there. The unnamed stream dies at the end of the statement, which
// flushes and closes it, so a FileSettings built on the next line sees the full contents. Parent
// folders are not created, and a failed write is not reported.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Looks at direct entries only, without descending. Directory order is unspecified, so the names
// go into a set, and comparing that set for equality also catches any stray temporary file.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Builds the path as the log lines show it. It uses native() because streaming a path would put
// quotes around it.
std::string Bracketed(const fs::path& path) {
    return "[" + path.native() + "]";
}

// Appends to the path's text without a separator, so "settings.json" becomes
// "settings.json.damaged"; the / operator would name a child of it instead.
fs::path WithSuffix(const fs::path& path, const char* suffix) {
    fs::path suffixed = path;
    suffixed += suffix;
    return suffixed;
}

// Gives each test a new, empty folder and a path_ inside it that does not exist yet, so a test
// that wants a file must write it first.
class FileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, which is why it gets a mutable string
        // and why the folder's real name is read back from that same string. The folder starts out
        // open to its owner only.
        std::string pattern = (fs::temp_directory_path() / "skythrow-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "settings.json";
    }
    void TearDown() override {
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path folder_;
    fs::path path_;
};

TEST_F(FileSettingsTest, ValuesOfEachTypeSurviveANewProcess) {
    // The child makes no expectations, because its gtest state is a copy that the parent never
    // sees. It only writes, and the parent does the checking.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit skips every destructor, so only what each Set saved at once can reach the parent.
        FileSettings settings(path_);
        settings.SetInt("MaxPassedLevel", 12);
        // Covers a two-byte UTF-8 letter plus a quote, a newline and a backslash, which JSON must
        // escape on writing and restore on loading.
        settings.SetString("CurPlayer", "Zo\xC3\xAB \"the\" thrower\n\\");
        settings.SetInt("MyCoins", 0);
        settings.SetInt("MyCoins", 340);
        settings.SetInt("Largest", INT_MAX);
        settings.SetInt("Smallest", INT_MIN);
        settings.SetFloat("Volume", 0.1f);
        settings.SetFloat("WholeFloat", 2.0f);
        settings.SetString("Gone", "soon");
        settings.DeleteKey("Gone");
        ::_exit(0);
    }
    // The file may be opened only after the child has ended, or the parent could load it between
    // two of the child's saves.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Declared before the store so that anything logged while loading is captured too.
    LogCapture log;
    const FileSettings settings(path_);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings.GetInt("MaxPassedLevel"), 12);
    EXPECT_EQ(settings.GetString("CurPlayer"), "Zo\xC3\xAB \"the\" thrower\n\\");
    EXPECT_EQ(settings.GetInt("MyCoins"), 340);
    EXPECT_EQ(settings.GetInt("Largest"), INT_MAX);
    EXPECT_EQ(settings.GetInt("Smallest"), INT_MIN);
    EXPECT_EQ(settings.GetFloat("Volume"), 0.1f) << "the float comes back bit for bit";
    // The fallback of -1 differs from the stored 2.0, so a lost value can't pass for a found one.
    // The next check turns this round: an int read of a float must give the fallback.
    EXPECT_EQ(settings.GetFloat("WholeFloat", -1), 2.0f);
    EXPECT_EQ(settings.GetInt("WholeFloat", -1), -1) << "a whole float is still a float after a reload";
    EXPECT_FALSE(settings.HasKey("Gone"));
}

TEST_F(FileSettingsTest, TheFileIsOneJsonObjectOfNativeTypesWithNoTemporaryFileLeftBeside) {
    {
        FileSettings settings(path_);
        settings.SetInt("MaxPassedLevel", 3);
        settings.SetFloat("Volume", 0.1f);
        settings.SetFloat("WholeFloat", 2.0f);
        settings.SetString("CurPlayer", "Ann");
        settings.SetString("Scratch", "x");
        settings.DeleteKey("Scratch");
    }
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"settings.json"});

    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object, so the assertion below stops the test before at() could throw.
    const nlohmann::json file = nlohmann::json::parse(ReadBytes(path_), nullptr, false);
    ASSERT_TRUE(file.is_object());
    // Five keys were set and Scratch was deleted again, which leaves four; a deleted key must not
    // linger, for instance as null.
    EXPECT_EQ(file.size(), 4u);
    EXPECT_TRUE(file.at("MaxPassedLevel").is_number_integer());
    EXPECT_EQ(file.at("MaxPassedLevel"), 3);
    EXPECT_TRUE(file.at("Volume").is_number_float());
    EXPECT_TRUE(file.at("WholeFloat").is_number_float());
    EXPECT_EQ(file.at("CurPlayer"), "Ann");
    // Widened to double, 0.1f is about 0.10000000149, which is not equal to 0.1. The comparison
    // holds only if the file's text is the short form that parses to the double 0.1.
    EXPECT_EQ(file.at("Volume").get<double>(), 0.1)
        << "a float is written at float precision, not as its widened double";
}

TEST_F(FileSettingsTest, AMissingFileIsAnEmptyStoreWithoutALogLineAndTheFirstSaveMakesItsFolders) {
    // Neither "a" nor "b" exists yet, so the save has two levels of folder to create.
    const fs::path nested = folder_ / "a" / "b" / "settings.json";
    LogCapture log;
    FileSettings settings(nested);
    EXPECT_FALSE(settings.HasKey("MaxPassedLevel"));
    EXPECT_FALSE(fs::exists(folder_ / "a")) << "loading alone creates nothing";

    settings.SetInt("MaxPassedLevel", 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(FileSettings(nested).GetInt("MaxPassedLevel"), 1);
}

// NOTE: an empty file counts as damaged, not as missing: our own saves never leave one, so it
// means a write was lost somewhere and the player deserves the line.
TEST_F(FileSettingsTest, DamagedFileGivesAnEmptyStoreABackupAndOneErrorLine) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* reason; // part of the error line that says what was wrong
    };
    // The truncated text is 28 bytes long, so the parser fails at byte 29. The key "a/b" is
    // reported as /a~1b because a JSON pointer escapes the slash, and that row also shows that one
    // line lists every bad member. 3000000000 is above INT_MAX, 2147483647, and 1e999 is too large
    // even for a double.
    const Row rows[] = {
        {"garbage", "garbage!!", "parse error at byte 1: syntax error"},
        {"truncated", R"({"MaxPassedLevel": 3, "CurPl)", "parse error at byte 29: syntax error"},
        {"empty", "", "unexpected end of input"},
        {"array", R"([{"MyCoins": 5}])", "not a JSON object but an array"},
        {"nested object", R"({"MyCoins": 5, "CurPlayer": {"name": "Ann"}})", "/CurPlayer holds an object"},
        {"null and boolean", R"({"MyCoins": null, "a/b": true})",
         "/MyCoins holds null, /a~1b holds a boolean"},
        {"int out of range", R"({"MyCoins": 3000000000})",
         "/MyCoins holds a whole number outside the int range"},
        {"float overflow", R"({"Volume": 1e999})", "number overflow"},
    };
    fs::path backup = path_;
    backup += ".damaged";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An older backup is already in place, so the check on the backup's bytes further down
        // proves that fresh damage replaces it.
        WriteBytes(backup, "an older backup");
        WriteBytes(path_, row.bytes);

        LogCapture log;
        FileSettings settings(path_);
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_TRUE(line.text.starts_with("SETTINGS: " + Bracketed(path_) + " damaged (")) << line.text;
        EXPECT_TRUE(line.text.ends_with("); kept as " + Bracketed(backup) + "; starting from defaults"))
            << line.text;
        EXPECT_NE(line.text.find(row.reason), std::string::npos) << line.text;
        // One bad member discards the whole file: in the nested object row, MyCoins is a valid 5
        // and must still be absent.
        for (const char* key : {"MyCoins", "CurPlayer", "MaxPassedLevel", "Volume"}) {
            EXPECT_FALSE(settings.HasKey(key)) << key;
        }
        // The damaged file is moved aside during loading, before anything is saved, so its usual
        // place is empty at this point.
        EXPECT_FALSE(fs::exists(path_));
        EXPECT_EQ(ReadBytes(backup), row.bytes) << "the backup holds the original bytes";

        settings.SetInt("MyCoins", 7);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(ReadBytes(backup), row.bytes) << "a save leaves the backup alone";
        // Cleared so that the reload is judged by its own lines and not by the earlier damage
        // report.
        log.Clear();
        const FileSettings reloaded(path_);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(reloaded.GetInt("MyCoins"), 7);
        fs::remove(path_);
    }
}

TEST_F(FileSettingsTest, AFailedSaveLogsOneLinePerFailureWithThePathAndKeepsTheValueInMemory) {
    // Both set-ups fail for root too, so the test holds wherever it runs.
    struct Row {
        const char* name;
        fs::path path;
        const char* errnoText;
    };
    // In the first row a regular file sits where a parent folder is needed; in the second the
    // target itself is a folder, which a file can't replace.
    const Row rows[] = {
        {"a file stands where the folder should be", folder_ / "blocker" / "settings.json",
         "Not a directory"},
        {"a folder stands where the file should be", folder_ / "occupied", "Is a directory"},
    };
    WriteBytes(folder_ / "blocker", "not a folder");
    fs::create_directory(folder_ / "occupied");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FileSettings settings(row.path);
        // Starts after the store is built, so the count below covers the saves alone and not what
        // loading may have logged.
        LogCapture log;
        settings.SetInt("MyCoins", 5);
        settings.SetInt("MyCoins", 6);

        // Two sets give two lines: repeated failures are not merged, even for the same key and the
        // same cause.
        ASSERT_EQ(log.Lines().size(), 2u);
        for (const LogLine& line : log.Lines()) {
            EXPECT_EQ(line.level, LogLevel::Error);
            EXPECT_TRUE(line.text.starts_with("SETTINGS: " + Bracketed(row.path) + " not saved ("))
                << line.text;
            EXPECT_NE(line.text.find(row.errnoText), std::string::npos) << line.text;
        }
        EXPECT_EQ(settings.GetInt("MyCoins"), 6);
    }
    EXPECT_EQ(NamesIn(folder_), (std::set<std::string>{"blocker", "occupied"}))
        << "no temporary file is left";
    // Looked at separately because NamesIn does not descend, so a temporary file dropped inside
    // this folder would escape the check above.
    EXPECT_TRUE(fs::is_empty(folder_ / "occupied"));
}

TEST_F(FileSettingsTest, TextThatIsNotUtf8IsSavedWithReplacementCharactersInsteadOfFailing) {
    FileSettings settings(path_);
    LogCapture log;
    // The byte 0xFF can't occur in valid UTF-8. On saving it becomes U+FFFD, the bytes EF BF BD,
    // so until a reload the value in memory differs from the one on disk.
    settings.SetString("CurPlayer", "Ann\xFF");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings.GetString("CurPlayer"), "Ann\xFF") << "memory keeps what was given";
    EXPECT_EQ(FileSettings(path_).GetString("CurPlayer"), "Ann\xEF\xBF\xBD");
}

// Runs `body` in a child process and hands back what it wrote to its pipe, or "exit <status>"
// appended when it did not end with 0. Without root privileges the child is as the test; as
// root it becomes "nobody" first, so that file permissions hold for it.
std::string InChildProcess(const std::function<std::string()>& body, bool unprivileged = false) {
    int pipeEnds[2];
    // The pipe must exist before the fork so that both processes hold its ends. Each then closes
    // the end it does not use.
    if (::pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The group is changed first, because after setuid the process would no longer have the
        // right to change it. If either call fails the child ends with 3 instead of running the
        // body with root's rights.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(3);
        }
        const std::string said = body();
        // A short or failed write ends the child with 4, so cut-off output can't be taken for the
        // full answer.
        const bool written =
            ::write(pipeEnds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[4096];
    // read returns 0 only when every write end is closed, so the parent had to close its own copy
    // first or this loop would never finish. Draining comes before waitpid, since a child with
    // more output than the pipe holds would otherwise block while the parent waits for it.
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal counts as a failure too. The number added is the raw wait status,
    // not the exit code: on Linux, _exit(3) shows up as "exit 768".
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        said += "exit " + std::to_string(status);
    }
    return said;
}

// Ends each line with a newline and gives an empty string when nothing was logged, so callers can
// compare the whole log at once.
std::string LinesOf(const LogCapture& log) {
    std::string text;
    for (const LogLine& line : log.Lines()) {
        text += line.text + "\n";
    }
    return text;
}

TEST_F(FileSettingsTest, AFileThatCannotBeReadIsNeverWrittenOverAndSaysSoOnce) {
    // The stored level is 2 while the child asks with a default of 1, so "level 1" in its answer
    // proves that the default was used.
    const std::string progress = "{\n  \"MaxPassedLevel\": 2\n}\n";
    WriteBytes(path_, progress);
    fs::permissions(path_, fs::perms::none);
    // The unprivileged child must be able to write in the folder, or the test proves nothing.
    fs::permissions(folder_, fs::perms::all);

    // The body runs in another process, where a failed expectation would be lost. It therefore
    // packs its findings into text, with the summary on the first line and the log after it, and
    // the parent checks both.
    const std::string said = InChildProcess(
        [this] {
            LogCapture log;
            FileSettings settings(path_);
            const int level = settings.GetInt("MaxPassedLevel", 1);
            settings.SetInt("MaxPassedLevel", 1);
            settings.SetInt("MyCoins", 10);
            return "level " + std::to_string(level) + (settings.HasUnsavedChanges() ? " unsaved" : " saved") +
                   " why=" + settings.WhySavingFails() + "\n" + LinesOf(log);
        },
        true);

    // Reading must be allowed again before ReadBytes runs, or a test without root rights would get
    // an empty string and fail for the wrong reason.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(path_), progress) << said;
    EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"settings.json"}) << "nothing written beside it";
    EXPECT_TRUE(said.starts_with("level 1 unsaved why=it could not be read, so it is not written over\n"))
        << said;
    const std::string line =
        "SETTINGS: " + Bracketed(path_) +
        " could not be read (Permission denied); starting from defaults, and the file is "
        "left as it is: nothing this run changes is saved\n";
    // Compares everything after the summary line, so a second log line or an appended exit status
    // would fail here as well.
    EXPECT_EQ(said.substr(said.find('\n') + 1), line) << "one line, at load, and none per save";
}

TEST_F(FileSettingsTest, AValueOfTheWrongTypeIsReportedOnceAndTheFileIsKeptAsideBeforeItIsReplaced) {
    struct Row {
        const char* name;
        std::string bytes;
        const char* wanted; // as the line says it
    };
    // Each text is valid JSON with numbers or strings at the top level, so loading accepts it and
    // only the typed read objects. 1e20 is a whole number but far outside the int range. MyCoins
    // stays readable, unlike in a damaged file.
    const Row rows[] = {
        {"text", R"({"MaxPassedLevel": "abc", "MyCoins": 40})", "an int"},
        {"fraction", R"({"MaxPassedLevel": 2.5, "MyCoins": 40})", "an int"},
        {"huge", R"({"MaxPassedLevel": 1e20, "MyCoins": 40})", "an int"},
    };
    const fs::path backup = WithSuffix(path_, ".damaged");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(path_, row.bytes);
        // Removes the previous row's copy, without which the check that reading writes nothing
        // would fail from the second row on.
        fs::remove(backup);

        LogCapture log;
        FileSettings settings(path_);
        EXPECT_TRUE(log.Lines().empty()) << "the file itself is well formed";
        EXPECT_EQ(settings.GetInt("MaxPassedLevel", 1), 1);
        // The repeated read must return the default again but add no second line.
        EXPECT_EQ(settings.GetInt("MaxPassedLevel", 1), 1);
        EXPECT_EQ(settings.GetInt("MyCoins"), 40);
        ASSERT_EQ(log.Lines().size(), 1u) << LinesOf(log);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, "SETTINGS: " + Bracketed(path_) + " /MaxPassedLevel is not " +
                                           row.wanted +
                                           "; using the default, and the file as loaded is kept as " +
                                           Bracketed(backup) + " before it is next saved");
        EXPECT_FALSE(fs::exists(backup)) << "reading alone writes nothing";

        // Saving the same number as the default still replaces the unusable value on disk, so the
        // copy has to be made by this save, before the old contents are gone.
        settings.SetInt("MaxPassedLevel", 1);
        EXPECT_EQ(ReadBytes(backup), row.bytes) << "the file as it was, kept before the save replaced it";
        EXPECT_EQ(FileSettings(path_).GetInt("MaxPassedLevel"), 1);
        // By now the file holds repaired values. A copy taken again at this save would overwrite
        // the only record of the original bytes.
        settings.SetInt("MyCoins", 41);
        EXPECT_EQ(ReadBytes(backup), row.bytes) << "later saves leave the copy alone";
        EXPECT_EQ(log.Lines().size(), 1u) << LinesOf(log);
    }
}

TEST_F(FileSettingsTest, AValueTheGameFindsUnusableIsKeptAsideOnceBeforeItIsReplaced) {
    const std::string bytes = R"({"MaxPassedLevel": -5, "MyCoins": 40})";
    WriteBytes(path_, bytes);
    const fs::path backup = WithSuffix(path_, ".damaged");
    LogCapture log;
    FileSettings settings(path_);
    EXPECT_EQ(settings.GetInt("MaxPassedLevel"), -5) << "well typed: the store itself sees nothing wrong";
    // The caller judges the value, and this call only marks the loaded file to be kept. It logs at
    // once but copies nothing until the next save, and the second call changes nothing.
    settings.KeepLoadedCopy("MaxPassedLevel");
    settings.KeepLoadedCopy("MaxPassedLevel");
    ASSERT_EQ(log.Lines().size(), 1u) << LinesOf(log);
    EXPECT_EQ(log.Lines()[0].text, "SETTINGS: " + Bracketed(path_) +
                                       " /MaxPassedLevel is unusable; the file as loaded is kept as " +
                                       Bracketed(backup) + " before it is next saved");
    EXPECT_FALSE(fs::exists(backup));
    settings.SetInt("MaxPassedLevel", 0);
    EXPECT_EQ(ReadBytes(backup), bytes);
    EXPECT_EQ(FileSettings(path_).GetInt("MaxPassedLevel", -1), 0);

    // A store that loaded nothing has nothing to keep.
    fs::remove(path_);
    fs::remove(backup);
    FileSettings fresh(path_);
    fresh.KeepLoadedCopy("MaxPassedLevel");
    fresh.SetInt("MaxPassedLevel", 0);
    EXPECT_FALSE(fs::exists(backup));
}

TEST_F(FileSettingsTest, ASymbolicLinkIsWrittenThroughAndStaysALink) {
    fs::create_directory(folder_ / "real");
    struct Row {
        const char* name;
        fs::path link;
        fs::path target; // as the link names it
        fs::path file;   // where the values must land
    };
    // The order of the rows matters: d.json points to a.json, which is itself a link that the
    // first row creates. Relative targets are resolved from the link's own folder, so
    // "real/c.json" means the one under folder_, and there the save must create the file.
    const Row rows[] = {
        {"absolute, to an existing file", folder_ / "a.json", folder_ / "real" / "a.json",
         folder_ / "real" / "a.json"},
        {"relative, to an existing file", folder_ / "b.json", "real/b.json", folder_ / "real" / "b.json"},
        {"dangling", folder_ / "c.json", "real/c.json", folder_ / "real" / "c.json"},
        {"a link to a link", folder_ / "d.json", "a.json", folder_ / "real" / "a.json"},
    };
    WriteBytes(folder_ / "real" / "a.json", R"({"MyCoins": 1})");
    WriteBytes(folder_ / "real" / "b.json", R"({"MyCoins": 1})");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::create_symlink(row.target, row.link);
        LogCapture log;
        FileSettings settings(row.link);
        settings.SetInt("MaxPassedLevel", 7);
        EXPECT_TRUE(log.Lines().empty()) << LinesOf(log);
        // Putting a new file in the link's place would still let the value be read through
        // row.link, so the link itself and its target are checked separately.
        EXPECT_TRUE(fs::is_symlink(row.link));
        EXPECT_EQ(fs::read_symlink(row.link), row.target);
        EXPECT_EQ(FileSettings(row.file).GetInt("MaxPassedLevel"), 7);
        EXPECT_EQ(FileSettings(row.link).GetInt("MaxPassedLevel"), 7);
    }
    // The link to a link ends at a.json and adds no file of its own, and saving leaves no
    // temporary file in the folder where the real files are.
    EXPECT_EQ(NamesIn(folder_ / "real"), (std::set<std::string>{"a.json", "b.json", "c.json"}));

    // A damaged file behind a link is kept aside beside itself, and the link still leads there.
    WriteBytes(folder_ / "real" / "b.json", "garbage!!");
    {
        LogCapture log;
        FileSettings settings(folder_ / "b.json");
        settings.SetInt("MyCoins", 3);
        EXPECT_EQ(log.Lines().size(), 1u) << LinesOf(log);
    }
    // The copy's name comes from the file the link leads to, so it is found in "real" and not next
    // to the link.
    EXPECT_EQ(ReadBytes(folder_ / "real" / "b.json.damaged"), "garbage!!");
    EXPECT_TRUE(fs::is_symlink(folder_ / "b.json"));
    EXPECT_EQ(FileSettings(folder_ / "real" / "b.json").GetInt("MyCoins"), 3);
}

// NOTE: each writer loads the file afresh before every save, as eight game processes started
// over and over would; an empty or half-written file on any load would be reported as damaged.
TEST_F(FileSettingsTest, EightProcessesSavingToOneFileAlwaysLeaveACompleteFile) {
    constexpr int Writers = 8;
    constexpr int Saves = 20;
    // Each trial begins without a file, since the one before removes it at its end, so the writers
    // also race to create it.
    for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        std::vector<pid_t> children;
        std::vector<int> outputs;
        for (int writer = 0; writer < Writers; ++writer) {
            int pipeEnds[2];
            ASSERT_EQ(::pipe(pipeEnds), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(pipeEnds[0]);
                LogCapture log;
                for (int save = 1; save <= Saves; ++save) {
                    FileSettings settings(path_);
                    // Writers replace the whole file from what they loaded, so one may drop
                    // another's key. That is why the per-writer keys are not checked afterwards.
                    settings.SetInt("Writer" + std::to_string(writer), save);
                    // Encodes both numbers in one: writer 3 at save 20 stores 3020. This needs
                    // Saves to stay below 1000.
                    settings.SetInt("Last", writer * 1000 + save);
                }
                const std::string said = LinesOf(log);
                const bool written =
                    ::write(pipeEnds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
                ::_exit(written ? 0 : 4);
            }
            ::close(pipeEnds[1]);
            // The parent's write end is closed by now, before the next fork, so later children
            // don't inherit it and this child's pipe ends as soon as the child does.
            children.push_back(child);
            outputs.push_back(pipeEnds[0]);
        }
        // Collecting starts only after all the writers have been launched, so they run side by
        // side. As in InChildProcess, each pipe is drained before its child is waited for.
        for (int writer = 0; writer < Writers; ++writer) {
            std::string said;
            char buffer[4096];
            for (ssize_t count; (count = ::read(outputs[writer], buffer, sizeof buffer)) > 0;) {
                said.append(buffer, static_cast<std::size_t>(count));
            }
            ::close(outputs[writer]);
            int status = 0;
            ASSERT_EQ(::waitpid(children[writer], &status, 0), children[writer]);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << writer;
            EXPECT_EQ(said, "") << "writer " << writer << " saw a damaged file or failed a save";
        }
        const nlohmann::json file = nlohmann::json::parse(ReadBytes(path_), nullptr, false);
        ASSERT_TRUE(file.is_object()) << ReadBytes(path_);
        // Whichever writer replaced the file last did so with its own final save, so the remainder
        // must be 20 whoever won. A missing key reads as 0 and fails.
        EXPECT_EQ(file.value("Last", 0) % 1000, Saves) << "the file is some writer's last complete save";
        EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"settings.json"}) << "no temporary file is left";
        fs::remove(path_);
    }
}

// Sets or clears the variables DefaultPath reads, putting the originals back afterwards.
class Environment {
public:
    // The values are copied into strings because the pointer from getenv may stop being valid once
    // the variable is changed. An unset variable is stored as nullopt, which keeps it apart from
    // one set to an empty string.
    Environment() {
        for (const char* name : NAMES) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Variables that were unset at the start are unset again, not left behind as empty strings.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            Set(name, value ? value->c_str() : nullptr);
        }
    }
    // A copy would restore the variables a second time when it is destroyed, possibly in the
    // middle of a test.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    // Null unsets.
    static void Set(const char* name, const char* value) {
        // Only null unsets; an empty string is set as such, and the rows below rely on that
        // difference.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    static constexpr const char* NAMES[] = {"SKYTHROW_DATA_DIR", "XDG_DATA_HOME", "HOME"};

private:
    // The names point to the literals in NAMES, which live as long as the program, so only the
    // values need owned storage.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(FileSettingsDefaultPath, FollowsTheDataDirThenXdgDataHomeThenHomeThenTheWorkingFolder) {
    struct Row {
        const char* name;
        const char* dataDir; // null: unset
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    };
    // An empty variable falls through to the next source just like an unset one, and so does a
    // relative XDG_DATA_HOME. The data dir takes settings.json directly, while the XDG and home
    // paths add a skythrow folder first.
    const Row rows[] = {
        {"all set", "/games/sky", "/xdg", "/home/p", "/games/sky/settings.json"},
        {"data dir empty", "", "/xdg", "/home/p", "/xdg/skythrow/settings.json"},
        {"data dir unset", nullptr, "/xdg", "/home/p", "/xdg/skythrow/settings.json"},
        {"xdg empty", nullptr, "", "/home/p", "/home/p/.local/share/skythrow/settings.json"},
        {"xdg relative", nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/skythrow/settings.json"},
        {"xdg unset", nullptr, nullptr, "/home/p", "/home/p/.local/share/skythrow/settings.json"},
        {"home empty", nullptr, nullptr, "", "./skythrow-data/settings.json"},
        {"nothing set", nullptr, nullptr, nullptr, "./skythrow-data/settings.json"},
    };
    // Must be built before the first Set, while the variables still hold their original values. It
    // restores them when the test ends.
    const Environment restore;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All three are set or unset for every row, so nothing carries over from the row before or
        // from the surrounding environment.
        Environment::Set("SKYTHROW_DATA_DIR", row.dataDir);
        Environment::Set("XDG_DATA_HOME", row.xdgDataHome);
        Environment::Set("HOME", row.home);
        EXPECT_EQ(FileSettings::DefaultPath(), fs::path(row.expected));
    }
}

} // namespace
} // namespace sky::platform
