// Filling the entry point table through the platform's lookup, one name at a time.
#include "platform/backend/gl/GlFunctions.h"

namespace sky::platform {

GlFunctions gl;

std::string LoadGlFunctions(GlLookup lookup) {
#define SKY_GL_LOAD(type, name)                                                                              \
    gl.name = reinterpret_cast<type>(lookup("gl" #name));                                                    \
    if (gl.name == nullptr) {                                                                                \
        return "gl" #name;                                                                                   \
    }
    SKY_GL_FUNCTIONS(SKY_GL_LOAD)
#undef SKY_GL_LOAD
    return {};
}

} // namespace sky::platform
