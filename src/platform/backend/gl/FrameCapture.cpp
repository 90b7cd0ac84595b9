// Reading the back buffer with glReadPixels, flipping its rows, and writing PNGs through
// stb_image_write (its implementation comes with Debian's libstb).
#include "platform/backend/gl/FrameCapture.h"

#include <algorithm>
#include <cstring>

#include <stb_image_write.h>

#include "platform/backend/gl/GlFunctions.h"

namespace sky::platform {

// Rows are stored top first, so y is turned over: in a frame 4 high, y = 0 reads row 3. Outside
// the frame the result has alpha 0, which no captured pixel has.
glm::u8vec4 FramePixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return glm::u8vec4(0);
    }
    const std::size_t row = static_cast<std::size_t>(height - 1 - y);
    const std::size_t at = (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

FramePixels CaptureFrame(int width, int height) {
    FramePixels frame;
    frame.width = std::max(width, 0);
    frame.height = std::max(height, 0);
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    frame.rgba.resize(rowBytes * static_cast<std::size_t>(frame.height));
    // A zero or negative size ends here, before any GL call.
    if (frame.rgba.empty()) {
        return frame;
    }
    // Rows must be packed without padding, since the buffer holds exactly width x 4 bytes a row.
    // An alignment of 8 left by other code would pad odd widths.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    // GL hands rows bottom first; image files and people read them top first.
    std::vector<std::uint8_t> swap(rowBytes);
    // Rows swap in pairs from the outside in, and a middle row stays put: with 5 rows, 0 trades
    // with 4 and 1 with 3.
    for (int top = 0, bottom = frame.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = frame.rgba.data() + static_cast<std::size_t>(top) * rowBytes;
        std::uint8_t* b = frame.rgba.data() + static_cast<std::size_t>(bottom) * rowBytes;
        std::memcpy(swap.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, swap.data(), rowBytes);
    }
    // Alpha is every fourth byte, starting at index 3. Blending may have left other values there,
    // which would make the PNG partly see-through.
    for (std::size_t i = 3; i < frame.rgba.size(); i += 4) {
        frame.rgba[i] = 255;
    }
    return frame;
}

bool WritePng(const FramePixels& pixels, const std::string& path, std::string& error) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        error = "nothing to write: the frame is empty";
        return false;
    }
    // The last argument is the length of a row in bytes, which matches the unpadded RGBA rows that
    // CaptureFrame makes.
    if (stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4) ==
        0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace sky::platform
