// The same list of entry points the renderer loads, mapped onto emscripten's prototypes.
#define GL_GLES_PROTOTYPES 1
#include "platform/backend/web/WebGlLookup.h"

#include <cstring>

#include "platform/backend/gl/GlFunctions.h"

namespace sky::platform {

void* WebGlLookup(const char* name) {
#define SKY_GL_MATCH(type, entry)                                                                            \
    if (std::strcmp(name, "gl" #entry) == 0) {                                                               \
        return reinterpret_cast<void*>(&::gl##entry);                                                        \
    }
    SKY_GL_FUNCTIONS(SKY_GL_MATCH)
#undef SKY_GL_MATCH
    return nullptr;
}

} // namespace sky::platform
