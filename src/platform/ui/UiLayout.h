// Where interface widgets land on a screen of a given size, and how visible they are: the one
// computation the window backend draws and hit-tests with and tests check against. Built on
// Canvas (scale), RectLayout (rectangles) and FadeGroup (opacity).
//
// Layout rules, from the outermost canvas down to the widget:
// - the outermost canvas covers the whole screen, in reference pixels (screen / scale factor);
// - each entity below takes its RectLayout's rectangle inside its parent's, or its parent's
//   whole rectangle when it has none;
// - each entity's transform then moves and scales its rectangle and everything below it: local
//   x and y are added in the parent's reference pixels, local x and y scale act about the pivot.
// Rotation is left to the backend (it turns the drawn rectangle about the pivot). Without any
// canvas above, the screen itself is the outermost rectangle, one reference pixel per pixel.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/Rect.h"

namespace sky::platform {

class Component;
class Entity;

struct ScreenPlacement {
    // The entity's rectangle in screen pixels, from the screen's bottom-left.
    Rect rect;
    // Where its pivot lands, in screen pixels.
    glm::vec2 pivot{0.0f};
    // Screen pixels per reference pixel in x and y, all scales above included (for font sizes).
    glm::vec2 scale{1.0f};
};

[[nodiscard]] ScreenPlacement PlaceOnScreen(const Entity& entity, glm::vec2 screenSize);
[[nodiscard]] Rect ComputeScreenRect(const Entity& entity, glm::vec2 screenSize);

// Moves the entity (through its transform's local position) so that its pivot lands on a
// screen point; an on-screen reticle follows a point of the world this way.
void MoveToScreenPoint(Entity& entity, glm::vec2 screenPoint, glm::vec2 screenSize);

// The product of the alphas of the enabled fade groups on the entity and above it, 0..1.
[[nodiscard]] float EffectiveOpacity(const Entity& entity);

// Whether a screen reaches the player: active, under no switched-off canvas, and not faded out
// entirely (from that point its buttons take a click).
[[nodiscard]] bool IsScreenShown(const Entity& screen);

// Whether a widget is drawn at all: enabled and active, with a canvas above it and every canvas
// above it enabled (its opacity may still be 0).
[[nodiscard]] bool IsShown(const Component& widget);

} // namespace sky::platform
