// Walking the canvases and drawing each widget: placement through UiLayout, the turn about the
// pivot, the fill cuts, the fade; one flush per widget.
#include "platform/backend/gl/UiPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/backend/gl/GlClipSpace.h"
#include "platform/core/Entity.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

namespace {

// Draws the interface by walking each root canvas's tree and turning images, slider tracks and
// texts into quads in screen pixels. Draw stores the screen size and begins the batch before the
// walk, since Place reads that size and the widgets add to that batch. DrawTree picks out the
// shown components and their opacity, and the draw methods place the widget, add its shapes turned
// about the pivot, and flush them with one tint. Because the batch is shared, a widget has to
// flush its shapes before the next one adds its own.
glm::vec4 Faded(Color color, float opacity) {
    glm::vec4 tint = color.ToVec4();
    tint.a *= opacity;
    return tint;
}

// Degrees the entity is turned about the screen's normal, its own turn and those of the
// entities between it and its canvas added up.
float TurnDegrees(const Entity& entity) {
    float degrees = 0.0f;
    // The walk stops before the canvas, so the canvas's own rotation is not counted and an entity
    // that carries a Canvas itself gets 0.
    for (const Entity* e = &entity; e != nullptr && e->GetComponent<Canvas>() == nullptr;
         e = e->GetParent()) {
        degrees += e->GetTransform().GetLocalEulerAngles().z;
    }
    return degrees;
}

} // namespace

glm::vec2 UiPass::Placed::Turn(glm::vec2 point) const {
    // A positive turn about z is anticlockwise on screen, as the transform turns +x towards +y.
    const glm::vec2 d = point - placement.pivot;
    // A quarter turn has cos 0 and sin 1, so with the pivot at (100, 100) the point (110, 100)
    // goes to (100, 110).
    return placement.pivot + glm::vec2(d.x * cos - d.y * sin, d.x * sin + d.y * cos);
}

std::array<glm::vec2, 4> UiPass::Placed::Corners(glm::vec2 min, glm::vec2 max) const {
    // Bottom-left, bottom-right, top-right, top-left. All four are needed because a turned
    // rectangle can no longer be told by its min and max.
    return {Turn(min), Turn({max.x, min.y}), Turn(max), Turn({min.x, max.y})};
}

UiPass::Placed UiPass::Place(const Entity& entity) const {
    Placed placed;
    placed.placement = PlaceOnScreen(entity, screenSize_);
    const float degrees = TurnDegrees(entity);
    // Without a turn, cos and sin keep their exact 1 and 0; DrawText compares sin with 0 to decide
    // whether to snap glyphs to pixels.
    if (degrees != 0.0f) {
        placed.cos = std::cos(glm::radians(degrees));
        placed.sin = std::sin(glm::radians(degrees));
    }
    return placed;
}

void UiPass::Draw(UiSystem& ui, glm::vec2 screenSize) {
    screenSize_ = screenSize;
    widgetsDrawn_ = 0;
    quads_.Begin(ScreenPixelsToGlClip(screenSize.x, screenSize.y));
    ui.ForEachRootCanvas([this](Canvas& canvas) { DrawTree(canvas.GetEntity()); });
}

void UiPass::DrawTree(const Entity& entity) {
    // Returning here leaves out the whole subtree, not just this entity.
    if (!entity.IsActiveInHierarchy()) {
        return;
    }
    // Opacity is worked out only for entities that draw something.
    float opacity = -1.0f;
    for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
        const Component& component = entity.GetComponentAt(i);
        const auto* image = dynamic_cast<const Image*>(&component);
        const auto* slider = dynamic_cast<const Slider*>(&component);
        const auto* text = dynamic_cast<const Text*>(&component);
        if ((image == nullptr && slider == nullptr && text == nullptr) || !IsShown(component)) {
            continue;
        }
        // A negative value means not yet worked out, so several drawing components on one entity
        // share a single lookup.
        if (opacity < 0.0f) {
            opacity = EffectiveOpacity(entity);
        }
        if (opacity <= 0.0f) {
            // Leaves only the component loop; the children are still visited and work out their
            // own opacity.
            break;
        }
        if (image != nullptr) {
            DrawImage(*image, opacity);
        } else if (slider != nullptr) {
            DrawSliderTrack(*slider, opacity);
        } else {
            DrawText(*text, opacity);
        }
    }
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        DrawTree(entity.GetChild(i));
    }
}

void UiPass::DrawImage(const Image& image, float opacity) {
    const glm::vec4 tint = Faded(image.color, opacity);
    const float fill = image.GetFillAmount();
    if (tint.a <= 0.0f || fill <= 0.0f) {
        return;
    }
    const Placed placed = Place(image.GetEntity());
    const Rect& rect = placed.placement.rect;
    switch (image.fillMethod) {
    case FillMethod::Horizontal:
        // The picture is cut, not squeezed: at fill 0.25 a rectangle 200 wide is drawn 50 wide
        // with the left quarter of the sprite.
        quads_.AddQuad(placed.Corners(rect.Min(), {rect.x + rect.width * fill, rect.y + rect.height}),
                       {0.0f, 0.0f}, {fill, 1.0f});
        break;
    case FillMethod::Vertical:
        // Grows from the bottom. Texture v runs downwards from the top, so fill 0.25 takes v from
        // 0.75 to 1, the sprite's lowest quarter.
        quads_.AddQuad(placed.Corners(rect.Min(), {rect.x + rect.width, rect.y + rect.height * fill}),
                       {0.0f, 1.0f - fill}, {1.0f, 1.0f});
        break;
    case FillMethod::Radial360:
        if (fill >= 1.0f) {
            quads_.AddQuad(placed.Corners(rect.Min(), rect.Max()), {0.0f, 0.0f}, {1.0f, 1.0f});
        } else {
            AddRadialFill(placed, fill);
        }
        break;
    }
    if (const GLuint sprite = sprites_.Find(image.sprite); sprite != 0) {
        quads_.Flush(sprite, tint);
    } else {
        quads_.FlushSolid(tint);
    }
    ++widgetsDrawn_;
}

// Builds the clockwise pie as a fan of triangles around the centre, and leaves the flush to
// DrawImage. Called only for a fill above 0 and below 1.
void UiPass::AddRadialFill(const Placed& placed, float fill) {
    const Rect& rect = placed.placement.rect;
    const glm::vec2 center = rect.Center();
    const glm::vec2 half = 0.5f * rect.Size();
    // uvOf divides by the width and height, so a flat rectangle has to stop here.
    if (half.x <= 0.0f || half.y <= 0.0f) {
        return;
    }
    // Where the hand of a clock starting at the top, turned `angle` clockwise, leaves the rect.
    const auto edgePoint = [&](float angle) {
        const glm::vec2 hand{std::sin(angle), std::cos(angle)};
        // The hand ends at whichever side it meets first, hence the smaller reach. A hand parallel
        // to a pair of sides never meets them, and the huge value stands in for a division by
        // nearly zero.
        const float reachX = std::abs(hand.x) > 1e-6f ? half.x / std::abs(hand.x) : 1e30f;
        const float reachY = std::abs(hand.y) > 1e-6f ? half.y / std::abs(hand.y) : 1e30f;
        return center + hand * std::min(reachX, reachY);
    };
    const auto uvOf = [&](glm::vec2 p) {
        return glm::vec2((p.x - rect.x) / rect.width, 1.0f - (p.y - rect.y) / rect.height);
    };
    // Angle from straight up to the top-right corner; the other three follow by symmetry. A 200 by
    // 100 rectangle gives about 63.4 degrees, so the stops are 63.4, 116.6, 243.4 and 296.6.
    const float corner = std::atan2(half.x, half.y);
    const float pi = glm::pi<float>();
    const float stops[] = {corner, pi - corner, pi + corner, 2.0f * pi - corner};
    const float end = fill * 2.0f * pi;
    float from = 0.0f;
    const auto sweep = [&](float to) {
        const glm::vec2 a = edgePoint(from);
        const glm::vec2 b = edgePoint(to);
        quads_.AddTriangle({placed.Turn(center), placed.Turn(a), placed.Turn(b)},
                           {uvOf(center), uvOf(a), uvOf(b)});
        from = to;
    };
    // Through each corner the sweep passes, so the cut follows the rectangle's edges.
    for (const float stop : stops) {
        // Strictly less, so a cut landing right on a corner is left to the last sweep and adds no
        // empty triangle. At fill 0.5 the 200 by 100 rectangle takes three: to 63.4, 116.6 and 180
        // degrees.
        if (stop < end) {
            sweep(stop);
        }
    }
    sweep(end);
}

void UiPass::DrawSliderTrack(const Slider& slider, float opacity) {
    // A slider with its own image is drawn by that image.
    if (slider.GetEntity().GetComponent<Image>() != nullptr) {
        return;
    }
    glm::vec4 tint = SliderTrackColor;
    tint.a *= opacity;
    const Placed placed = Place(slider.GetEntity());
    quads_.AddQuad(placed.Corners(placed.placement.rect.Min(), placed.placement.rect.Max()), {0.0f, 0.0f},
                   {1.0f, 1.0f});
    quads_.FlushSolid(tint);
    ++widgetsDrawn_;
}

void UiPass::DrawText(const Text& text, float opacity) {
    const glm::vec4 tint = Faded(text.color, opacity);
    if (tint.a <= 0.0f || text.text.empty()) {
        return;
    }
    const Placed placed = Place(text.GetEntity());
    // Glyphs are rendered at their size on screen rather than stretched: font size 20 at a
    // vertical scale of 1.5 asks the atlas for 30 pixels.
    const int pixelSize =
        static_cast<int>(std::lround(static_cast<float>(text.fontSize) * placed.placement.scale.y));
    if (pixelSize <= 0) {
        return;
    }
    // Snapping happens before the turn, so it would not put turned glyphs on whole pixels; it is
    // used only when there is no turn.
    layout_.Lay(glyphs_, text.text, pixelSize, text.alignment, placed.placement.rect, placed.sin == 0.0f);
    for (const GlyphQuad& glyph : layout_.Quads()) {
        quads_.AddQuad(placed.Corners(glyph.min, glyph.max), glyph.uvMin, glyph.uvMax);
    }
    // A text of nothing but spaces leaves no quads, so it is neither drawn nor counted.
    if (!quads_.IsEmpty()) {
        quads_.Flush(glyphs_.Texture(), tint);
        ++widgetsDrawn_;
    }
}

} // namespace sky::platform
