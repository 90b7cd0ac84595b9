// skythrow in the browser: the loading screen of the packed content, played on the page's canvas.
// The page's address may ask for more (index.html?seed=7&record=1):
//   seed=N       seeds the game; the same seed and the same input play the same course
//   record=1     records the session as it is played (window.skythrowSession() gives its text,
//                which `skythrow --replay FILE --headless` plays natively)
//   session=URL  plays a recorded session back instead (the page fetches it before the game
//                starts): its seed, settings, input and screen sizes
// The stored settings live in the page's local storage, except while a session plays back.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <emscripten.h>

#include "PageState.h"
#include "platform/backend/SessionRecord.h"
#include "platform/backend/web/WebRun.h"
#include "platform/core/World.h"
#include "runner/GameTypes.h"

namespace {

// The body is JavaScript.
// clang-format off
EM_JS(void, SkyPageParameter, (const char* name, char* buffer, int size), {
    stringToUTF8(new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "", buffer, size);
});
// clang-format on

std::string PageParameter(const char* name) {
    char text[64] = {};
    SkyPageParameter(name, text, static_cast<int>(sizeof text));
    return text;
}

// The seed the page asks for in its address, or the window's default.
std::uint64_t PageSeed() {
    const std::string given = PageParameter("seed");
    std::uint64_t seed = sky::platform::Random::DefaultSeed;
    if (!given.empty()) {
        const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), seed);
        if (error != std::errc() || end != given.data() + given.size()) {
            seed = sky::platform::Random::DefaultSeed;
        }
    }
    return seed;
}

constexpr const char* ContentRoot = "/content";
constexpr const char* StartScene = "scenes/Loading.json";
// Where index.html puts the session it fetched for ?session=URL.
constexpr const char* FetchedSession = "/session.jsonl";
constexpr const char* RecordedSession = "/played.jsonl";

} // namespace

int main() {
    sky::runner::RegisterGameTypes();
    sky::platform::WebRunOptions run;
    run.contentRoot = ContentRoot;
    run.scene = StartScene;
    run.seed = PageSeed();
    run.settingsKey = "skythrow.settings";
    static sky::platform::SessionRecord session;
    std::error_code missing;
    if (std::filesystem::exists(FetchedSession, missing)) {
        std::string problem;
        const std::string fingerprint =
            sky::platform::SceneFingerprint(std::filesystem::path(ContentRoot) / StartScene);
        if (!sky::platform::ReadSessionRecord(FetchedSession, StartScene, fingerprint, session, problem)) {
            sky::platform::ReportToPage("the session does not play: " + problem);
            return 1;
        }
        run.replay = &session;
    }
    if (PageParameter("record") == "1") {
        run.recordPath = RecordedSession;
    }
    static std::shared_ptr<sky::app::PageState> page;
    run.beforeScene = [](sky::platform::World& world) -> std::shared_ptr<void> {
        page = std::make_shared<sky::app::PageState>(world);
        return page;
    };
    run.afterFrame = [](sky::platform::World&) { page->Publish(); };
    return sky::platform::RunWeb(std::move(run)) ? 0 : 1;
}
