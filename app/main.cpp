// skythrow: the game's entry point. Parses the options and runs what exists of the game.
#include <cstdio>
#include <cstring>

namespace {

void PrintHelp() {
    std::puts("usage: skythrow [--help]\n"
              "\n"
              "A single-player 3D throwing game. This build holds the engine core (scene, frame loop,\n"
              "routines, events, stored settings, input, reflection); the game scene, the window and\n"
              "the headless runner arrive with later builds.\n"
              "\n"
              "  --help    show this text");
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintHelp();
            return 0;
        }
        std::fprintf(stderr, "skythrow: unknown option '%s' (try --help)\n", argv[i]);
        return 2;
    }
    std::puts("skythrow: the engine core is built and tested (scripts/test.sh); there is no playable\n"
              "scene yet, so there is nothing to show. See --help.");
    return 0;
}
