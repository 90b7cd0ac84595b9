// Running a scene in a window: open the window, load the scene from a content folder, then
// step the world once per displayed frame (paced by the world's FramePolicy), stop stepping
// while the window is out of focus, and quit when it closes. The same loop makes screenshots:
// a fixed number of frames with scripted (or idle) input and the last frame written as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/SessionRecord.h"
#include "platform/backend/window/GameWindow.h"
#include "platform/core/Random.h"
#include "platform/core/StepProfile.h"

namespace sky::platform {

class World;

struct WindowRunOptions {
    WindowSettings window;
    // The content folder the scene's templates and assets are found in.
    std::filesystem::path contentRoot;
    // The scene as a content path: "scenes/Showcase.json".
    std::string scene;
    // Frames to run before quitting; 0 runs until the window closes.
    int frames = 0;
    // Write the last frame here as a PNG (needs `frames`). Runs unpaced, with idle input unless
    // presses are scripted, and with in-memory settings, so the same scene gives the same image.
    std::string screenshotPath;
    // Scripted primary-button presses and releases by frame (1 is the first); any of them
    // replaces the window's input with the script.
    std::vector<std::int64_t> pressFrames;
    std::vector<std::int64_t> releaseFrames;
    // Where scripted presses happen, in screen pixels from the bottom-left; the screen's centre
    // when not given.
    std::optional<glm::vec2> pointer;
    // Where the sound clips are (the build's `sounds` folder beside the executable). Runs with a
    // window play them through SDL2_mixer; screenshots stay silent and open no sound device.
    std::filesystem::path soundFolder;
    // Seeds the world's generator.
    std::uint64_t seed = Random::DefaultSeed;
    // Write the session here as it is played (its seed, settings, screen and every input event).
    std::filesystem::path recordPath;
    // Play this recorded session back instead: its seed, its settings in memory, its input (the
    // person at the machine is not heard). Exact while the window keeps the recorded size.
    const SessionRecord* replay = nullptr;
    // Level reports appended here as JSON lines (with game and wall-clock times); empty: none.
    std::filesystem::path analyticsPath;
    // Stored int setting that stops those reports while it is 0 (the player's switch); empty:
    // no switch.
    std::string analyticsSwitchKey;
    // Called with the world once it exists, before the scene loads (a trace listens from here);
    // what it returns is kept until just before the world goes.
    std::function<std::shared_ptr<void>(World&)> beforeScene;
    // Filled with the time of every frame's phases when given, drawing included (the physics
    // phases from the frame its physics world exists): the same frames' figures as a headless
    // replay's, with the renderer's work between them as in the browser.
    StepProfile* profile = nullptr;
};

// Runs until the window closes or the frames are done. 0 when all went well; 1 when no window
// could be opened (said in one line on stderr), the scene did not load (its problems listed)
// or the screenshot or the session file could not be written.
[[nodiscard]] int RunWindow(const WindowRunOptions& options);

} // namespace sky::platform
