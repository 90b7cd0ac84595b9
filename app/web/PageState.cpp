// Gathering the page's view of the game after each frame and handing it over in one call.
#include "PageState.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include <emscripten.h>

#include "flow/GameEvents.h"
#include "flow/LevelIndex.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "runner/EventTrace.h"
#include "throwing/ThrowController.h"
#include "ui/MenuController.h"

namespace sky::app {

namespace {

using namespace sky::platform;

// The body is JavaScript.
// clang-format off
EM_JS(void, SkyPublishState,
      (double frame, int startMenuShown, double playX, double playY, int throws, double fastestWeapon,
       int hasWeapon, int level, int typing, double profiledFrames, const double* phaseMs, int phaseCount,
       const char* traceLines),
      {
          const state = window.skythrowTestState || (window.skythrowTestState = {});
          state.frame = frame;
          state.level = level;
          state.typing = !!typing;
          state.startMenuShown = !!startMenuShown;
          if (startMenuShown && state.menuShownMs == undefined) {
              state.menuShownMs = performance.now();
          }
          state.playButton = playX >= 0 ? {x : playX, y : playY} : null;
          state.throws = throws;
          state.fastestWeapon = fastestWeapon;
          state.hasWeapon = !!hasWeapon;
          // Milliseconds spent in each phase of the step since the page started, and over how many
          // frames: a reader takes two readings and divides their difference.
          const first = phaseMs >> 3;
          state.profile = {
              frames : profiledFrames,
              phaseMs : Array.from(HEAPF64.subarray(first, first + phaseCount))
          };
          const lines = UTF8ToString(traceLines);
          if (lines.length > 0) {
              const trace = window.skythrowTrace || (window.skythrowTrace = []);
              for (const line of lines.split("\n")) {
                  if (line.length > 0) {
                      trace.push(line);
                      const event = JSON.parse(line);
                      if (event.event == "SECTIONDONE" && event.value == "Player") {
                          state.sectionsPassed = (state.sectionsPassed || 0) + 1;
                      }
                  }
              }
          }
      });

EM_JS(void, SkyPublishPhaseNames, (const char* names), {
    const state = window.skythrowTestState || (window.skythrowTestState = {});
    state.phaseNames = UTF8ToString(names).split("\n");
});

// window.skythrowLocate(operation): where a shown button that runs `operation` is, as
// fractions of the page's canvas from its top-left ({x, y}), or null.
EM_JS(void, SkyOfferLocate, (), {
    window.skythrowLocate = function(operation) {
        const stack = stackSave();
        const at = _skythrow_locate(allocateUTF8OnStack(operation)) >> 2;
        stackRestore(stack);
        return HEAPF32[at] < 0 ? null : {x : HEAPF32[at], y : HEAPF32[at + 1]};
    };
});
// clang-format on

PageState* publishing = nullptr;

// The centre of a button's rect as fractions of the screen from the top-left, as the page
// measures.
glm::vec2 PageFractions(const Button& button, const Screen& screen) {
    const glm::vec2 size{static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight())};
    const Rect rect = ComputeScreenRect(button.GetEntity(), size);
    return {(rect.x + rect.width * 0.5f) / size.x, 1.0f - (rect.y + rect.height * 0.5f) / size.y};
}

// The start menu's button that starts the first level, if the menu is up.
const Button* PlayButton(const Entity& menu) {
    for (Button* button : menu.GetComponentsInChildren<Button>()) {
        for (const Action& action : button->onClick.actions) {
            if (action.operation == "GoToNextLevel_Start") {
                return button;
            }
        }
    }
    return nullptr;
}

} // namespace

PageState::PageState(World& world)
    : world_(world), trace_(std::make_unique<runner::EventTrace>(world, traceText_)) {
    publishing = this;
    SkyOfferLocate();
    std::string names;
    for (std::size_t phase = 0; phase < StepProfile::PhaseCount; ++phase) {
        names += phase == 0 ? "" : "\n";
        names += StepProfile::NameOf(static_cast<StepPhase>(phase));
    }
    SkyPublishPhaseNames(names.c_str());
}

PageState::~PageState() {
    publishing = nullptr;
}

void PageState::Publish() {
    // Physics splits its share into Bullet's step and the engine's work once the scene that
    // simulates has made the physics world (the loading screen has none).
    profiling_.FollowPhysics();
    const Screen& screen = RenderSystem::Of(world_).GetScreen();
    bool menuShown = false;
    glm::vec2 play{-1.0f};
    if (const ui::MenuController* menu = ui::MenuController::Instance(); menu != nullptr && menu->startMenu) {
        menuShown = IsScreenShown(*menu->startMenu);
        if (const Button* button = menuShown ? PlayButton(*menu->startMenu) : nullptr) {
            play = PageFractions(*button, screen);
        }
    }
    int throws = 0;
    bool hasWeapon = false;
    if (Entity* player = world_.Find(flow::GameEvents::PlayerName)) {
        if (const auto* thrower = player->GetComponent<throwing::ThrowController>()) {
            const throwing::ThrowController::WeaponCycleState& cycle = thrower->WeaponCycle();
            throws = cycle.weaponsReplacedAfterThrow;
            hasWeapon = cycle.hasWeapon;
            if (const RigidBody* body = cycle.weaponRb.Get(); body != nullptr && !cycle.hasWeapon) {
                fastestWeapon_ =
                    std::max(fastestWeapon_, static_cast<double>(glm::length(body->GetVelocity())));
            }
        }
    }
    const UiSystem* ui = UiSystem::Find(world_);
    const bool typing = ui != nullptr && ui->GetEditedField() != nullptr;
    for (std::size_t phase = 0; phase < StepProfile::PhaseCount; ++phase) {
        phaseMs_[phase] =
            std::chrono::duration<double, std::milli>(profile_.Spent(static_cast<StepPhase>(phase))).count();
    }
    const std::string lines = traceText_.str();
    traceText_.str({});
    SkyPublishState(static_cast<double>(world_.GetTime().FrameCount()), menuShown ? 1 : 0, play.x, play.y,
                    throws, fastestWeapon_, hasWeapon ? 1 : 0, flow::CurrentLevelIndex, typing ? 1 : 0,
                    static_cast<double>(profile_.Frames()), phaseMs_.data(),
                    static_cast<int>(phaseMs_.size()), lines.c_str());
}

glm::vec2 PageState::Locate(std::string_view operation) const {
    const Screen& screen = RenderSystem::Of(world_).GetScreen();
    for (std::size_t i = 0; i < world_.GetRootCount(); ++i) {
        for (const Button* button : world_.GetRoot(i).GetComponentsInChildren<Button>()) {
            if (!IsShown(*button) || !IsScreenShown(button->GetEntity())) {
                continue;
            }
            for (const Action& action : button->onClick.actions) {
                if (action.operation == operation) {
                    return PageFractions(*button, screen);
                }
            }
        }
    }
    return glm::vec2(-1.0f);
}

} // namespace sky::app

// Called by window.skythrowLocate between two frames.
extern "C" EMSCRIPTEN_KEEPALIVE const float* skythrow_locate(const char* operation) {
    static float at[2];
    const glm::vec2 found =
        sky::app::publishing != nullptr ? sky::app::publishing->Locate(operation) : glm::vec2(-1.0f);
    at[0] = found.x;
    at[1] = found.y;
    return at;
}
