// Running a scene in the browser: open the canvas, load the scene from the packed content, then
// let the browser call one world step per displayed frame (emscripten_set_main_loop, paced by
// requestAnimationFrame) until the page goes. The page's own script hears of a failure through
// Module.skythrowError(text); the game's lines go to the console.
//
// Game time is one fixed step per frame, whatever the browser's pace, so the same seed and the
// same input at the same frames give the same course as the headless runner: the page can record
// the session it plays (the format of `--record`, which `--replay --headless` plays natively) and
// play a recorded one back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Random.h"

namespace sky::platform {

class World;
struct SessionRecord;

struct WebRunOptions {
    // The content folder in the page's file system ("/content", packed by the build).
    std::filesystem::path contentRoot;
    // The scene as a content path: "scenes/Loading.json".
    std::string scene;
    // The interface font, a content path.
    std::string font = "fonts/DejaVuSans.ttf";
    // Seeds the world's generator.
    std::uint64_t seed = Random::DefaultSeed;
    // The local storage item the stored settings live in (progress, the name, the panel's
    // choices); empty keeps them in memory.
    std::string settingsKey;
    // Write the session as it is played into this file of the page's memory file system (its
    // header, every input event and screen change); the page reads it through
    // window.skythrowSession(), which ends it at the frame just stepped. Empty: no recording.
    std::filesystem::path recordPath;
    // Play this session back instead (must outlive the run): its seed and starting settings (in
    // memory: the player's stored ones are not touched), its input (the page's own is not heard)
    // and its screen sizes (the canvas draws at them).
    const SessionRecord* replay = nullptr;
    // Called with the world once it exists, before the scene loads (a trace listens from here);
    // what it returns is kept as long as the world.
    std::function<std::shared_ptr<void>(World&)> beforeScene;
    // Called after every frame's step, with what the page should see of it.
    std::function<void(World&)> afterFrame;
};

// Sets the page's frame loop going and returns at once (the browser runs the frames from then on);
// false, with the reason handed to the page, when the canvas or the scene does not start.
[[nodiscard]] bool RunWeb(WebRunOptions options);

// Tells the page that something went wrong (shown to the player, read by the browser test).
void ReportToPage(const std::string& error);

} // namespace sky::platform
