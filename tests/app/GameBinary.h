// The skythrow executable run as a CI script runs it: with some environment, the arguments, and
// its exit status and both outputs collected. Each test gets a folder of its own for them. Also
// the two ways the tests read what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sky::testing {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the game with `environment` set (VAR=value ...) and the arguments, and collects its
// exit status and both outputs.
inline Outcome RunGame(const std::string& environment, const std::string& arguments) {
    namespace fs = std::filesystem;
    // One folder per test: CTest runs them side by side.
    const fs::path folder = fs::path(::testing::TempDir()) / "skythrow_binary" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    const fs::path out = folder / "out.txt";
    const fs::path err = folder / "err.txt";
    // Mesa and SDL keep a few allocations to the end in sanitizer builds; they are theirs.
    const std::string command = "env " + environment +
                                " LSAN_OPTIONS=suppressions=" SKY_LSAN_SUPPRESSIONS " " + SKY_GAME_BINARY +
                                " " + arguments + " >" + out.string() + " 2>" + err.string();
    Outcome outcome;
    const int raw = std::system(command.c_str());
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    const auto slurp = [](const fs::path& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    outcome.out = slurp(out);
    outcome.err = slurp(err);
    return outcome;
}

// The whole file, bytes as they are; empty when it cannot be read.
inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// How often `what` occurs in `text`, overlapping occurrences included.
inline int Count(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace sky::testing
