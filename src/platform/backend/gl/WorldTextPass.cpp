// Laying each world text out at a fixed glyph size and scaling it into its entity's units, its
// plate (if any) first, round the letters' own extent.
#include "platform/backend/gl/WorldTextPass.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/UiSystem.h"
#include "platform/ui/WorldText.h"

namespace sky::platform {

void WorldTextPass::Draw(UiSystem& ui, const CameraView& view) {
    bool begun = false;
    ui.WorldTexts().ForEach([&](WorldText& label) {
        if (label.text.empty() || label.color.a <= 0.0f || label.size <= 0.0f) {
            return;
        }
        layout_.Lay(glyphs_, label.text, PixelSize, label.alignment, Rect{}, false);
        const int lineSkip = glyphs_.LineSkip(PixelSize);
        if (layout_.Quads().empty() || lineSkip <= 0) {
            return;
        }
        if (!begun) {
            gl.Enable(GL_DEPTH_TEST);
            gl.DepthMask(GL_FALSE);
            gl.Enable(GL_BLEND);
            begun = true;
        }
        // Glyph pixels to the entity's units (one line is `size` tall), then to the world.
        const float unitsPerPixel = label.size / static_cast<float>(lineSkip);
        const glm::mat4 toClip = view.worldToClip * label.GetTransform().LocalToWorldMatrix() *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(unitsPerPixel, unitsPerPixel, 1.0f));
        quads_.Begin(toClip);
        if (label.background.a > 0.0f) {
            glm::vec2 low = layout_.Quads().front().min;
            glm::vec2 high = layout_.Quads().front().max;
            for (const GlyphQuad& glyph : layout_.Quads()) {
                low = glm::min(low, glyph.min);
                high = glm::max(high, glyph.max);
            }
            // A margin of a fifth of a line all round.
            const float margin = 0.2f * static_cast<float>(lineSkip);
            low -= margin;
            high += margin;
            quads_.AddQuad({low, glm::vec2(high.x, low.y), high, glm::vec2(low.x, high.y)}, glm::vec2(0.0f),
                           glm::vec2(0.0f));
            quads_.FlushSolid(label.background.ToVec4());
        }
        for (const GlyphQuad& glyph : layout_.Quads()) {
            quads_.AddQuad({glyph.min, glm::vec2(glyph.max.x, glyph.min.y), glyph.max,
                            glm::vec2(glyph.min.x, glyph.max.y)},
                           glyph.uvMin, glyph.uvMax);
        }
        quads_.Flush(glyphs_.Texture(), label.color.ToVec4());
    });
    if (begun) {
        gl.DepthMask(GL_TRUE);
    }
}

} // namespace sky::platform
