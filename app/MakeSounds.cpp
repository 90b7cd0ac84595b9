// skythrow_sounds: writes the game's sound clips as WAV files into the folder it is given (the
// build runs it into build/<preset>/sounds). Every clip is made here from tones, noise and
// envelopes, so the game's sounds are its own and the same on every build.
//   usage: skythrow_sounds DIR
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/audio/WavFile.h"

namespace {

using namespace sky::platform;
using namespace sky::platform::synth;

struct Recipe {
    const char* file;
    std::function<PcmClip(Random&)> make;
};

// A short airy whoosh: noise whose brightness rises and falls, over a low swish.
PcmClip Throw(Random& random) {
    Mix mix(0.32f);
    mix.Noise(0.0f, 0.32f, 600.0f, 3500.0f, 0.8f, {0.12f, 0.07f}, random);
    mix.Tone(0.0f, 0.3f, 260.0f, 140.0f, 0.15f, {0.1f, 0.08f});
    return mix.ToClip(0.8f);
}

// A blade biting into wood: a click of bright noise and a short woody knock.
PcmClip Stick(Random& random) {
    Mix mix(0.2f);
    mix.Noise(0.0f, 0.04f, 5000.0f, 1500.0f, 0.7f, {0.001f, 0.01f}, random);
    mix.Tone(0.0f, 0.2f, 320.0f, 170.0f, 0.8f, {0.002f, 0.04f}, Wave::Triangle);
    return mix.ToClip();
}

// A blow on a body: a deep thud with a dull slap on top.
PcmClip Hit(Random& random) {
    Mix mix(0.28f);
    mix.Tone(0.0f, 0.28f, 150.0f, 55.0f, 1.0f, {0.003f, 0.07f});
    mix.Noise(0.0f, 0.08f, 1800.0f, 400.0f, 0.6f, {0.001f, 0.02f}, random);
    return mix.ToClip();
}

// Metal on metal: inharmonic partials ringing out after a bright strike.
PcmClip Deflect(Random& random) {
    Mix mix(0.6f);
    mix.Noise(0.0f, 0.03f, 8000.0f, 4000.0f, 0.5f, {0.0005f, 0.008f}, random);
    for (const auto& [hz, gain, decay] :
         {std::tuple{1180.0f, 0.5f, 0.18f}, std::tuple{1730.0f, 0.35f, 0.12f},
          std::tuple{2650.0f, 0.25f, 0.08f}, std::tuple{3960.0f, 0.15f, 0.05f}}) {
        mix.Tone(0.0f, 0.6f, hz, hz * 0.99f, gain, {0.001f, decay});
    }
    return mix.ToClip(0.75f);
}

// A barrel going off: a crack, a rumble that darkens as it dies, and a falling boom.
PcmClip Explosion(Random& random) {
    Mix mix(1.2f);
    mix.Noise(0.0f, 0.06f, 6000.0f, 2000.0f, 0.6f, {0.001f, 0.02f}, random);
    mix.Noise(0.0f, 1.2f, 1500.0f, 120.0f, 1.0f, {0.01f, 0.35f}, random);
    mix.Tone(0.0f, 0.9f, 90.0f, 32.0f, 0.8f, {0.005f, 0.3f});
    return mix.ToClip(0.95f);
}

// Through the gate: two bright bell notes a fifth apart.
PcmClip Gate(Random&) {
    Mix mix(0.55f);
    mix.Tone(0.0f, 0.3f, 880.0f, 880.0f, 0.6f, {0.003f, 0.12f});
    mix.Tone(0.0f, 0.3f, 1760.0f, 1760.0f, 0.15f, {0.003f, 0.06f});
    mix.Tone(0.1f, 0.45f, 1318.5f, 1318.5f, 0.6f, {0.003f, 0.16f});
    mix.Tone(0.1f, 0.45f, 2637.0f, 2637.0f, 0.15f, {0.003f, 0.08f});
    return mix.ToClip(0.8f);
}

// The level won: a rising major arpeggio ending on a held chord.
PcmClip Won(Random&) {
    Mix mix(1.3f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        const float start = 0.11f * static_cast<float>(i);
        const float length = i == 3 ? 1.3f - start : 0.5f;
        mix.Tone(start, length, notes[i], notes[i], 0.35f, {0.005f, i == 3 ? 0.4f : 0.2f}, Wave::Triangle);
    }
    mix.Tone(0.33f, 0.97f, 659.25f, 659.25f, 0.15f, {0.01f, 0.4f}, Wave::Triangle);
    mix.Tone(0.33f, 0.97f, 783.99f, 783.99f, 0.15f, {0.01f, 0.4f}, Wave::Triangle);
    return mix.ToClip(0.8f);
}

// The level lost: two falling notes sagging at their ends.
PcmClip Lost(Random&) {
    Mix mix(1.1f);
    mix.Tone(0.0f, 0.4f, 392.0f, 370.0f, 0.5f, {0.01f, 0.25f}, Wave::Triangle);
    mix.Tone(0.35f, 0.75f, 311.1f, 233.1f, 0.5f, {0.01f, 0.35f}, Wave::Triangle);
    return mix.ToClip(0.75f);
}

// A button: a short soft tick.
PcmClip Click(Random& random) {
    Mix mix(0.06f);
    mix.Tone(0.0f, 0.06f, 1500.0f, 900.0f, 0.7f, {0.001f, 0.012f});
    mix.Noise(0.0f, 0.01f, 6000.0f, 3000.0f, 0.3f, {0.0005f, 0.003f}, random);
    return mix.ToClip(0.6f);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: skythrow_sounds DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::vector<Recipe> recipes = {
        {"throw.wav", Throw},     {"stick.wav", Stick},         {"hit.wav", Hit},
        {"deflect.wav", Deflect}, {"explosion.wav", Explosion}, {"gate.wav", Gate},
        {"won.wav", Won},         {"lost.wav", Lost},           {"click.wav", Click},
    };
    // One seed per clip, so changing one recipe leaves the others' bytes alone.
    std::uint64_t seed = 1;
    for (const Recipe& recipe : recipes) {
        Random random(seed++);
        if (!WriteWavFile(folder / recipe.file, recipe.make(random))) {
            std::fprintf(stderr, "skythrow_sounds: cannot write %s\n", (folder / recipe.file).c_str());
            return 1;
        }
    }
    return 0;
}
