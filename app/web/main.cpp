// skythrow in the browser: the loading screen of the packed content, played on the page's canvas.
// The page may pass a seed in its address (index.html?seed=7); the same seed and the same input
// play the same course.
#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <emscripten.h>

#include "PageState.h"
#include "platform/backend/web/WebRun.h"
#include "platform/core/World.h"
#include "runner/GameTypes.h"

namespace {

EM_JS(void, SkyPageSeedText, (char* buffer, int size),
      { stringToUTF8(new URLSearchParams(window.location.search).get("seed") || "", buffer, size); });

// The seed the page asks for in its address, or the window's default.
std::uint64_t PageSeed() {
    char text[32] = {};
    SkyPageSeedText(text, static_cast<int>(sizeof text));
    const std::string_view given(text);
    std::uint64_t seed = sky::platform::Random::DefaultSeed;
    if (!given.empty()) {
        const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), seed);
        if (error != std::errc() || end != given.data() + given.size()) {
            seed = sky::platform::Random::DefaultSeed;
        }
    }
    return seed;
}

} // namespace

int main() {
    sky::runner::RegisterGameTypes();
    sky::platform::WebRunOptions run;
    run.contentRoot = "/content";
    run.scene = "scenes/Loading.json";
    run.seed = PageSeed();
    static std::shared_ptr<sky::app::PageState> page;
    run.beforeScene = [](sky::platform::World& world) -> std::shared_ptr<void> {
        page = std::make_shared<sky::app::PageState>(world);
        return page;
    };
    run.afterFrame = [](sky::platform::World&) { page->Publish(); };
    return sky::platform::RunWeb(std::move(run)) ? 0 : 1;
}
