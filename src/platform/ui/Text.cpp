/*
 * Lists the text's settings for reflection, with 1 and 512 given for the font size.
 */
#include "platform/ui/Text.h"

namespace sky::platform {

void Text::Describe(TypeInfo<Text>& t) {
    t.Field("text", &Text::text);
    t.Field("color", &Text::color);
    t.Field("fontSize", &Text::fontSize, {1, 512});
    t.Field("alignment", &Text::alignment);
}

} // namespace sky::platform
