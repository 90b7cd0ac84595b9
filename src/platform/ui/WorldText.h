// WorldText: text placed in the 3D scene at its entity's transform (name labels over the
// throwers, the boss's score, the floor's level label), facing along the entity's -z like a
// quad, so a camera looking along +z reads it. Live ones are listed in the UiSystem.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/TextAlignment.h"

namespace sky::platform {

class WorldText : public Component {
public:
    // What is shown; '\n' breaks the line.
    std::string text;
    // Colour of the letters.
    Color color;
    // Height of one line in world units before the transform's scale. Usually 1.
    float size = 1.0f;
    // Where the text sits around the entity's position.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // A plate drawn behind the letters, a little larger than them, RGBA 0..1; fully see-through
    // (the default) draws none. Marks out one label among many, such as the player's name.
    Color background{0.0f, 0.0f, 0.0f, 0.0f};

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<WorldText>& t);
};

} // namespace sky::platform
