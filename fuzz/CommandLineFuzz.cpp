// libFuzzer target for the command line: each input is split at its zero bytes into arguments
// and read as the game would read them. It must be accepted or refused with status 2 and one
// line, never crash, and what it accepts must make sense. Depends on app/CommandLine.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

using namespace sky::app;

[[noreturn]] void Fail(const char* what, const std::vector<std::string>& arguments) {
    std::fprintf(stderr, "%s:", what);
    for (const std::string& argument : arguments) {
        std::fprintf(stderr, " [%s]", argument.c_str());
    }
    std::fprintf(stderr, "\n");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"skythrow"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    arguments.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);

    CommandLine line;
    std::ostringstream err;
    const int status = ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), line, err);
    const std::string said = err.str();
    if (status != 0) {
        const bool oneLine = said.rfind("skythrow: ", 0) == 0 && said.find('\n') == said.size() - 1;
        if (status != 2 || !oneLine) {
            Fail("a refusal is status 2 with one line", arguments);
        }
        return 0;
    }
    if (!said.empty()) {
        Fail("an accepted command line said something", arguments);
    }
    // What every mode relies on once the line is accepted.
    if (line.mode == Mode::Validate && line.files.empty()) {
        Fail("--validate accepted without a file", arguments);
    }
    if (line.headless.levels < 1 || line.run.frames < 0 || line.run.window.width < 1 ||
        line.run.window.height < 1) {
        Fail("a count below its least value was accepted", arguments);
    }
    for (const auto* frames : {&line.run.pressFrames, &line.run.releaseFrames}) {
        for (const std::int64_t frame : *frames) {
            if (frame < 1) {
                Fail("a frame before the first was accepted", arguments);
            }
        }
    }
    return 0;
}
