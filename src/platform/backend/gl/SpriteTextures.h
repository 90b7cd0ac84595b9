// SpriteTextures: the interface's pictures (an Image's `sprite`, a PNG named by its path in the
// content folder) as GL textures. Each is read and decoded once, on the frame it is first drawn,
// and kept for the renderer's life. A picture that is missing, too large or does not decode logs
// one error naming its file and why, and its images draw as plain rectangles of their colour,
// so a bad file costs the look of one widget and never the game. Depends on a ContentSource (the
// files) and stb_image.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/GlObjects.h"

namespace sky::platform {

class ContentSource;

// A picture decoded to 8-bit RGBA, top row first; empty with `error` set when it is not one.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;
};

class SpriteTextures {
public:
    // Interface pictures are icons and rings, not backgrounds: a side beyond this is refused.
    static constexpr int MaxSide = 1024;

    [[nodiscard]] static DecodedPicture DecodePng(const std::string& bytes);

    // Where images find their files from now on (null: none, every sprite draws plain).
    void SetSource(const ContentSource* source) { source_ = source; }

    // The sprite's texture, loading it on first use; 0 for an empty name or a picture that could
    // not be loaded. Looking up a known name does not allocate.
    [[nodiscard]] GLuint Find(const std::string& sprite);

private:
    [[nodiscard]] GlTexture Load(const std::string& sprite) const;

    const ContentSource* source_ = nullptr;
    // Failed pictures are kept too, as 0, so their error is logged once.
    std::unordered_map<std::string, GlTexture> textures_;
};

} // namespace sky::platform
