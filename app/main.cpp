// skythrow: the game's entry point.
#include <cstdio>

int main() {
    std::puts("skythrow: the engine core is built; the game scene is not playable yet.");
    return 0;
}
