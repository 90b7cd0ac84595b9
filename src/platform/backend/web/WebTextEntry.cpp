// The box's events are queued on the JavaScript side as lines ("T" and the characters, "B" for
// Backspace, "E" for Enter) and taken once a frame in one call.
#include "platform/backend/web/WebTextEntry.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <emscripten.h>

#include "platform/backend/SessionRecorder.h"
#include "platform/backend/TextEdit.h"
#include "platform/core/World.h"

namespace sky::platform {

namespace {

// The bodies are JavaScript (no arrow functions or triple equals: the preprocessor and
// clang-format would space them apart).
// clang-format off
EM_JS(void, SkyTypingListen, (const char* id), {
    const box = document.getElementById(UTF8ToString(id));
    Module.skythrowTyped = [];
    if (!box) {
        return;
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

} // namespace

WebTextEntry::WebTextEntry() {
    SkyTypingListen(BoxId);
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
