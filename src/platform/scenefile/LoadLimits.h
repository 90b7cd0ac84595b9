// Sanity limits for loading content: no file, however broken or hostile, may make a load run
// out of memory, recurse without end or take unbounded time.
#pragma once

#include <cstddef>

namespace sky::platform {

struct LoadLimits {
    // Largest file read, in bytes. Usually 32 MB; a 1,000-entity scene is about 200 KB.
    std::size_t maxFileBytes = 32u << 20;
    // Deepest nesting of JSON arrays and objects in one file. Usually 128.
    int maxJsonDepth = 128;
    // Most entities one load may build, template instances counted in full. Usually 250,000.
    std::size_t maxEntities = 250'000;
    // Most elements in one array field. Usually 100,000.
    std::size_t maxArrayElements = 100'000;
    // Deepest chain of templates inside templates (and assets inside assets). Usually 16.
    int maxNesting = 16;
};

} // namespace sky::platform
