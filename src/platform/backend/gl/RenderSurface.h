// RenderSurface: what the renderer needs of the thing it draws into, whichever platform made it
// (an SDL window on the desktop, a canvas in the browser): its drawable size in pixels, its mode,
// a way to ask for another size, and the graphics memory its driver reports. Its GL context is
// current for as long as it exists.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/Screen.h"

namespace sky::platform {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;

    // The drawable in pixels (what GL renders into).
    [[nodiscard]] virtual glm::ivec2 DrawableSize() const = 0;
    [[nodiscard]] virtual FullScreenMode Mode() const = 0;
    // Asks for a new size and mode; the drawable size says what the platform made of it.
    virtual void Resize(int width, int height, FullScreenMode mode) = 0;
    // Megabytes of graphics memory the driver reports, or 0 when it does not say.
    [[nodiscard]] virtual int QueryGraphicsMemory() const = 0;
};

} // namespace sky::platform
