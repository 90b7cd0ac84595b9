// Reading the drawn frame back: the pixels of the back buffer, top row first as image files
// want them, and a PNG writer (stb_image_write). Read before the swap: what the back buffer
// holds after it is undefined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sky::platform {

struct FramePixels {
    int width = 0;
    int height = 0;
    // RGBA, 8 bits a channel, rows top to bottom; alpha is always 255 (the screen is opaque).
    std::vector<std::uint8_t> rgba;

    // The pixel `x` from the left, `y` from the bottom: the screen convention of the input and
    // interface models, so a test can look where it placed something.
    [[nodiscard]] glm::u8vec4 At(int x, int y) const;
};

// The bottom-left `width` x `height` pixels of the current context's back buffer.
[[nodiscard]] FramePixels CaptureFrame(int width, int height);

// Writes the pixels as a PNG; false with `error` set when the file cannot be written.
[[nodiscard]] bool WritePng(const FramePixels& pixels, const std::string& path, std::string& error);

} // namespace sky::platform
