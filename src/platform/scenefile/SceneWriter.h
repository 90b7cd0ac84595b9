// Writing a scene or template back as a content file, so that tools can load, change and save
// content: reading the text again gives the same entities and field values. Depends on the
// content library for where templates and assets came from and which entities are instances.
#pragma once

#include <string>

#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

class ContentLibrary;
class Entity;
class World;

struct WrittenContent {
    // The file's JSON text, two-space indented, ending in a newline.
    std::string text;
    // What could not be written (a reference no path can name, a template made in code); the
    // text is not fit to load when there are any.
    ProblemList problems;
};

// Every root of the world, in order. `file` names the result in problems. The library says
// where templates and assets came from and which entities are instances, and gives the layer
// names (settling them first, as a load would).
[[nodiscard]] WrittenContent WriteScene(const World& world, ContentLibrary& library,
                                        const std::string& file = "scene");
// One template (any detached tree), with references inside it written as paths.
[[nodiscard]] WrittenContent WriteTemplate(const Entity& root, ContentLibrary& library,
                                           const std::string& file = "template");

} // namespace sky::platform
