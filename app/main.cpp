// skythrow: the game's entry point. Parses the options and runs what exists of the game; with
// --validate it checks content files instead (scene files, templates, the layer table).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"

namespace {

using namespace sky::platform;

void PrintHelp() {
    std::puts("usage: skythrow [--help]\n"
              "       skythrow --validate [--content DIR] FILE...\n"
              "\n"
              "A single-player 3D throwing game. This build holds the engine layer (scene, frame loop,\n"
              "routines, events, settings, input, physics, animation, tweens, the render and interface\n"
              "models, cameras, feedback sets, the character kit, scene files and scene loading); the\n"
              "game scene, the window and the headless runner arrive with later builds.\n"
              "\n"
              "  --help              show this text\n"
              "  --validate FILE...  load each scene or template file (and the templates, assets and\n"
              "                      layer names it uses) the way the game would, print every problem\n"
              "                      as FILE: /json/pointer: message, and exit 0 when all files are\n"
              "                      valid, 1 otherwise\n"
              "  --content DIR       the content root the files' template and asset paths are relative\n"
              "                      to; by default the nearest folder above each file holding\n"
              "                      layers.json, else the file's own folder");
}

// Every engine and game component type, findable by the names scene files use.
void RegisterTypes() {
    RegisterEngineTypes();
    // NOTE: the game's subsystems (flow, throwing, targets, ui) add their Register...Types()
    // calls here as their components arrive.
}

// Validates each file against its content root, one library per root so that templates shared
// by several files are read once. True when every file is valid.
bool Validate(const std::vector<std::filesystem::path>& files, const std::filesystem::path& contentRoot) {
    RegisterTypes();
    std::map<std::filesystem::path, std::unique_ptr<ContentLibrary>> libraries;
    bool allValid = true;
    for (const std::filesystem::path& file : files) {
        std::error_code error;
        std::filesystem::path root = contentRoot.empty() ? DirectoryContent::FindRoot(file) : contentRoot;
        root = std::filesystem::proximate(root, error);
        const std::filesystem::path absoluteFile = std::filesystem::absolute(file, error);
        const std::filesystem::path absoluteRoot = std::filesystem::absolute(root, error);
        const std::string path =
            std::filesystem::relative(absoluteFile, absoluteRoot, error).generic_string();
        if (error || path.empty() || path.rfind("..", 0) == 0) {
            std::printf("%s: /: not inside the content folder %s\n", file.c_str(), root.c_str());
            allValid = false;
            continue;
        }
        std::unique_ptr<ContentLibrary>& library = libraries[root];
        if (!library) {
            library = std::make_unique<ContentLibrary>(std::make_unique<DirectoryContent>(root));
        }
        const ProblemList problems = library->Validate(path);
        for (const std::string& line : problems.Lines()) {
            std::printf("%s\n", line.c_str());
        }
        if (problems.Empty()) {
            std::printf("%s: valid\n", file.c_str());
        }
        allValid = allValid && problems.Empty();
    }
    return allValid;
}

} // namespace

int main(int argc, char** argv) {
    bool validate = false;
    std::filesystem::path contentRoot;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintHelp();
            return 0;
        }
        if (std::strcmp(argv[i], "--validate") == 0) {
            validate = true;
        } else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
            contentRoot = argv[++i];
        } else if (validate && argv[i][0] != '-') {
            files.emplace_back(argv[i]);
        } else {
            std::fprintf(stderr, "skythrow: unknown option '%s' (try --help)\n", argv[i]);
            return 2;
        }
    }
    if (validate) {
        if (files.empty()) {
            std::fprintf(stderr, "skythrow: --validate needs at least one file (try --help)\n");
            return 2;
        }
        return Validate(files, contentRoot) ? 0 : 1;
    }
    std::puts("skythrow: the engine layer is built and tested (scripts/test.sh); there is no playable\n"
              "scene yet, so there is nothing to show. See --help.");
    return 0;
}
