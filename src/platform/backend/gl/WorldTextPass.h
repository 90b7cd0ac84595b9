// WorldTextPass: texts standing in the 3D scene (name labels, the floor's level number), laid
// out in their entity's x-y plane and facing along its -z like a quad, aligned around the
// entity's position, one line `size` world units tall. Hidden by what stands in front of them,
// hiding nothing themselves. Depends on QuadBatch, GlyphAtlas and TextLayout.
#pragma once

#include "platform/backend/gl/CameraView.h"
#include "platform/backend/gl/GlyphAtlas.h"
#include "platform/backend/gl/QuadBatch.h"
#include "platform/backend/gl/TextLayout.h"

namespace sky::platform {

class UiSystem;

class WorldTextPass {
public:
    // Glyph pixels per line the world's texts are rendered at: sharp at about a third of a
    // portrait phone's height, slightly soft when nearer.
    static constexpr int PixelSize = 64;

    WorldTextPass(QuadBatch& quads, GlyphAtlas& glyphs) : quads_(quads), glyphs_(glyphs) {}

    void Draw(UiSystem& ui, const CameraView& view);

private:
    QuadBatch& quads_;
    GlyphAtlas& glyphs_;
    TextLayout layout_;
};

} // namespace sky::platform
