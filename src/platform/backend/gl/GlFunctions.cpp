// Filling the entry point table from SDL_GL_GetProcAddress, one name at a time.
#include "platform/backend/gl/GlFunctions.h"

#include <SDL2/SDL.h>

namespace sky::platform {

GlFunctions gl;

std::string LoadGlFunctions() {
#define SKY_GL_LOAD(type, name)                                                                              \
    gl.name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));                                     \
    if (gl.name == nullptr) {                                                                                \
        return "gl" #name;                                                                                   \
    }
    SKY_GL_FUNCTIONS(SKY_GL_LOAD)
#undef SKY_GL_LOAD
    return {};
}

} // namespace sky::platform
