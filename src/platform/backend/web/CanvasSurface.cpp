// Creating the WebGL 2 context through emscripten's html5 API, loading the entry points from
// emscripten's GL bindings, and keeping the canvas's drawable in step with the page.
#include "platform/backend/web/CanvasSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emscripten/html5.h>

#include "platform/backend/gl/GlFunctions.h"
#include "platform/backend/web/WebGlLookup.h"

namespace sky::platform {

// Ties a WebGL 2 context to the page's canvas and decides how many pixels that canvas has. Open
// creates the context, makes it current, loads the GL functions and calls Fit once, so a returned
// surface already has its page size and drawable. Afterwards Fit follows the page, Resize changes
// the scale that Fit goes on using, and Pin fixes the drawable and makes both leave it alone. Each
// change of the drawable goes through ApplyDrawable.
std::unique_ptr<CanvasSurface> CanvasSurface::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // As the window: no multisampling, which a phone's fill rate pays for on every pixel.
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(CanvasSelector, &attributes);
    // Emscripten returns a handle above zero on success; zero and negative results are failures.
    if (context <= 0) {
        error = "this browser gives the page no WebGL 2 context";
        return nullptr;
    }
    std::unique_ptr<CanvasSurface> surface(new CanvasSurface());
    // The surface owns the context from here on, so the error returns below destroy it through the
    // destructor.
    surface->context_ = static_cast<int>(context);
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the WebGL 2 context does not become current";
        return nullptr;
    }
    if (const std::string missing = LoadGlFunctions(WebGlLookup); !missing.empty()) {
        error = "WebGL 2 lacks " + missing;
        return nullptr;
    }
    surface->Fit();
    return surface;
}

CanvasSurface::~CanvasSurface() {
    if (context_ > 0) {
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    }
}

void CanvasSurface::ApplyDrawable(glm::ivec2 size) {
    // A drawable is at least 1 by 1, whatever the caller asks for. The pin is not looked at here;
    // Fit and Resize test it themselves.
    drawable_ = glm::max(size, glm::ivec2(1));
    emscripten_set_canvas_element_size(CanvasSelector, drawable_.x, drawable_.y);
}

bool CanvasSurface::Fit() {
    double width = 0.0;
    double height = 0.0;
    emscripten_get_element_css_size(CanvasSelector, &width, &height);
    // Measured even when pinned, because CssSize has to follow the page for pointer positions. The
    // floor of 1 also keeps Resize from dividing by a zero width.
    css_ = glm::max(glm::vec2(static_cast<float>(width), static_cast<float>(height)), glm::vec2(1.0f));
    if (pinned_) {
        return false;
    }
    const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    // A page of 400 by 800 CSS pixels at ratio 3 and scale 0.5 gives a drawable of 600 by 1200.
    const glm::ivec2 wanted{static_cast<int>(std::lround(css_.x * ratio * scale_)),
                            static_cast<int>(std::lround(css_.y * ratio * scale_))};
    if (wanted == drawable_) {
        return false;
    }
    ApplyDrawable(wanted);
    return true;
}

void CanvasSurface::Pin(glm::ivec2 size) {
    pinned_ = true;
    // Compared after the same floor that ApplyDrawable applies, so pinning the current size again
    // does not touch the canvas.
    if (glm::max(size, glm::ivec2(1)) != drawable_) {
        ApplyDrawable(size);
    }
}

void CanvasSurface::Resize(int width, int height, FullScreenMode mode) {
    (void)mode;
    (void)height;
    if (pinned_) {
        return;
    }
    // The page decides the picture's shape; the request decides how many pixels it has.
    const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    // Width 600 on a page 400 wide at ratio 3 gives 600 / 1200 = 0.5, and a page 800 tall then
    // gets a height of 1200. The scale is stored so that a later Fit keeps it.
    scale_ = std::max(static_cast<float>(width) / (css_.x * ratio), 0.05f);
    ApplyDrawable({width, static_cast<int>(std::lround(css_.y * ratio * scale_))});
}

std::string CanvasSurface::DescribeDriver() const {
    const auto* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    // GetString can return null, from which a std::string must not be built, so a question mark
    // takes its place.
    return std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
}

} // namespace sky::platform
