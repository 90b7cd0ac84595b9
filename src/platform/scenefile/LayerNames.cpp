/*
 * Keeps a fixed table of layer names indexed by layer number, where an empty string marks an
 * unnamed layer. FromJson fills a table through Name, which refuses entries that would make a name
 * or number ambiguous, and returns it only if the document added no problem. FileBuilder then uses
 * Find to turn a name in a scene into its number.
 */
#include "platform/scenefile/LayerNames.h"

#include "platform/scenefile/JsonDocument.h"

#include "platform/scenefile/JsonPointer.h"
#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

LayerNames::LayerNames() {
    names_[0] = DefaultName;
}

bool LayerNames::Name(int layer, std::string name) {
    // The range is tested first because the later tests index names_. Layer 0 is excluded since
    // the constructor has named it, and a name already in use is refused so that Find has one
    // answer.
    if (layer < 1 || layer >= Count || name.empty() || !names_[layer].empty() || Find(name)) {
        return false;
    }
    names_[layer] = std::move(name);
    return true;
}

std::optional<int> LayerNames::Find(std::string_view name) const {
    for (int layer = 0; layer < Count; ++layer) {
        // Unnamed layers are skipped, otherwise looking up an empty name would return the first of
        // them.
        if (!names_[layer].empty() && names_[layer] == name) {
            return layer;
        }
    }
    return std::nullopt;
}

const std::string& LayerNames::NameOf(int layer) const {
    // The result is a reference, so a number out of range needs a string that outlives the call.
    static const std::string none;
    return layer >= 0 && layer < Count ? names_[layer] : none;
}

std::string LayerNames::List() const {
    std::string list;
    for (const std::string& name : names_) {
        if (!name.empty()) {
            list += (list.empty() ? "" : ", ") + name;
        }
    }
    return list;
}

std::optional<LayerNames> LayerNames::FromJson(const ContentJson& document, const std::string& file,
                                               ProblemList& problems) {
    // Checks go on after most problems so that one pass reports as many as possible; this count
    // decides at the end whether the table is returned.
    const std::size_t before = problems.Count();
    if (!document.is_object()) {
        problems.Add(file, "/", "expected an object {\"kind\": \"layers\", \"layers\": {...}}");
        return std::nullopt;
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "kind" && key != "layers") {
            problems.Add(file, JsonPointer::Join("", key),
                         "unknown key; a layer file holds \"kind\" and \"layers\"");
        }
    }
    const auto kind = document.find("kind");
    if (kind == document.end() || *kind != "layers") {
        problems.Add(file, "/kind", "expected \"layers\"");
    }
    const auto layers = document.find("layers");
    if (layers == document.end() || !layers->is_object()) {
        problems.Add(file, "/layers", "expected an object of layer names and numbers, {\"Weapon\": 9}");
        return std::nullopt;
    }
    LayerNames table;
    for (const auto& [name, number] : layers->items()) {
        const std::string pointer = JsonPointer::Join("/layers", name);
        // An unsigned value too large for 64 signed bits turns negative in the conversion and is
        // refused as well.
        if (!number.is_number_integer() || number.get<std::int64_t>() < 0 ||
            number.get<std::int64_t>() >= Count) {
            problems.Add(file, pointer, "expected a layer number from 0 to 31");
            continue;
        }
        const int layer = number.get<int>();
        // {"Default": 0} is allowed and changes nothing, while {"Default": 3} and {"Weapon": 0}
        // are both reported.
        if (layer == 0 || name == DefaultName) {
            if (layer != 0 || name != DefaultName) {
                problems.Add(file, pointer, "layer 0 is always \"Default\"");
            }
            continue;
        }
        // The number is in range and an object's keys are unique, so what remains is an empty name
        // or a taken layer: with {"Weapon": 9, "Tool": 9}, "Tool" is told that layer 9 is already
        // called "Weapon".
        if (!table.Name(layer, name)) {
            problems.Add(file, pointer,
                         name.empty() ? "a layer name cannot be empty"
                                      : "layer " + std::to_string(layer) + " is already called " +
                                            Quoted(table.NameOf(layer)));
        }
    }
    if (problems.Count() != before) {
        return std::nullopt;
    }
    return table;
}

} // namespace sky::platform
