// Text: a line or block of text on an interface canvas (scores, level lines, prompts), laid
// out in its entity's rectangle (RectLayout.h). Turning the component off hides it.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/ui/TextAlignment.h"

namespace sky::platform {

class Text : public Component {
public:
    // What is shown; '\n' breaks the line.
    std::string text;
    // Colour of the letters, multiplied by the opacity of the fade groups above.
    Color color;
    // Letter height in reference pixels of the canvas. Usually 36.
    int fontSize = 36;
    // Where the text sits in its rectangle.
    TextAlignment alignment = TextAlignment::MiddleCenter;

    static void Describe(TypeInfo<Text>& t);
};

} // namespace sky::platform
