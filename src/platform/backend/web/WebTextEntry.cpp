// The box's events are queued on the JavaScript side as lines ("T" and the characters, "B" for
// Backspace, "E" for Enter) and taken once a frame in one call. A tap's end asks the game at
// once whether it starts typing, so the box can take the focus inside the tap's own handler.
#include "platform/backend/web/WebTextEntry.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <emscripten.h>

#include "platform/backend/SessionRecorder.h"
#include "platform/backend/TextEdit.h"
#include "platform/backend/web/CanvasSurface.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

namespace {

// The bodies are JavaScript (no arrow functions or triple equals: the preprocessor and
// clang-format would space them apart).
// clang-format off
EM_JS(void, SkyTypingListen, (const char* id, const char* canvasSelector), {
    const box = document.getElementById(UTF8ToString(id));
    Module.skythrowTyped = [];
    if (!box) {
        return;
    }
    const canvas = document.querySelector(UTF8ToString(canvasSelector));
    if (canvas) {
        // Capturing, so the box has the focus before the game's own handler sees the tap end.
        canvas.addEventListener("touchend", function(event) {
            if (event.changedTouches.length == 0) {
                return;
            }
            const touch = event.changedTouches[0];
            const rect = canvas.getBoundingClientRect();
            if (rect.width > 0 && rect.height > 0 &&
                _skythrow_tap_starts_typing((touch.clientX - rect.left) / rect.width,
                                            (touch.clientY - rect.top) / rect.height)) {
                box.value = "";
                box.focus({preventScroll : true});
            }
        }, {capture : true, passive : true});
    }
    const typed = function() {
        if (box.value.length > 0) {
            Module.skythrowTyped.push("T" + box.value);
            box.value = "";
        }
    };
    box.addEventListener("input", function(event) {
        // A character being composed (an accent, a phone's word suggestion) counts once it is done.
        if (!event.isComposing) {
            typed();
        }
    });
    box.addEventListener("compositionend", typed);
    box.addEventListener("keydown", function(event) {
        if (event.key == "Backspace") {
            Module.skythrowTyped.push("B");
            event.preventDefault();
        } else if (event.key == "Enter") {
            if (!event.repeat) {
                Module.skythrowTyped.push("E");
            }
            event.preventDefault();
        }
    });
});

// The queued lines, joined by line breaks, in memory the caller frees; null when none.
EM_JS(char*, SkyTypingTake, (), {
    const queue = Module.skythrowTyped;
    if (!queue || queue.length == 0) {
        return 0;
    }
    const text = queue.join("\n");
    queue.length = 0;
    return allocateUTF8(text);
});

// 1 when the box has the focus after giving or taking it as `wanted` says.
EM_JS(int, SkyTypingFocus, (const char* id, int wanted), {
    const box = document.getElementById(UTF8ToString(id));
    if (!box) {
        return 0;
    }
    const focused = document.activeElement == box;
    if (wanted && !focused) {
        box.value = "";
        box.focus({preventScroll : true});
    } else if (!wanted && focused) {
        box.blur();
    }
    return document.activeElement == box ? 1 : 0;
});
// clang-format on

void HandOver(World& world, std::int64_t frame, SessionRecorder* recorder, const TextEdit& edit) {
    if (ApplyTextEdit(world, edit) && recorder != nullptr) {
        recorder->Text(frame, edit);
    }
}

bool StartsEditing(const Button& button) {
    for (const Action& action : button.onClick.actions) {
        if (action.operation == "ActivateInputField" &&
            dynamic_cast<InputField*>(action.target.Get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// The page has one text box, so one entry listens at a time.
const WebTextEntry* listening = nullptr;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int skythrow_tap_starts_typing(float x, float y) {
    return listening != nullptr && listening->TapStartsTyping(x, y) ? 1 : 0;
}

WebTextEntry::WebTextEntry(World& world) : world_(world) {
    listening = this;
    SkyTypingListen(BoxId, CanvasSurface::CanvasSelector);
}

WebTextEntry::~WebTextEntry() {
    if (listening == this) {
        listening = nullptr;
    }
}

bool WebTextEntry::TapStartsTyping(float x, float y) const {
    UiSystem* ui = UiSystem::Find(world_);
    if (ui == nullptr) {
        return false;
    }
    // The game's screen points are pixels from the bottom-left.
    const glm::vec2 size = ui->GetScreenSize();
    const Button* button = ui->FindButtonAt({x * size.x, (1.0f - y) * size.y});
    return button != nullptr && StartsEditing(*button);
}

void WebTextEntry::BeforeStep(World& world, std::int64_t frame, SessionRecorder* recorder) {
    char* taken = SkyTypingTake();
    if (taken == nullptr) {
        return;
    }
    const std::string lines = taken;
    std::free(taken);
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find('\n', start);
        end = end == std::string::npos ? lines.size() : end;
        const std::string_view line(lines.data() + start, end - start);
        if (line.starts_with('T')) {
            HandOver(world, frame, recorder, TextEdit{TextEditKind::Typed, std::string(line.substr(1))});
        } else if (line == "B") {
            HandOver(world, frame, recorder, TextEdit{TextEditKind::Backspace, {}});
        } else if (line == "E") {
            HandOver(world, frame, recorder, TextEdit{TextEditKind::EndEdit, {}});
        }
        start = end + 1;
    }
}

bool WebTextEntry::Sync(const World& world) {
    return SkyTypingFocus(BoxId, EditedField(world) != nullptr ? 1 : 0) != 0;
}

} // namespace sky::platform
