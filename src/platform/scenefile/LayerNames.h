// The project's layer names: which of the 32 entity layers is called what, so that scene files
// say "layer": "Weapon" and layer masks ["Ground", "RagDoll"]. One table for the whole project,
// declared in layers.json at the content root; layer 0 is always "Default".
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sky::platform {

class ProblemList;

class LayerNames {
public:
    static constexpr int Count = 32;
    static constexpr std::string_view DefaultName = "Default";

    LayerNames();

    // Names a layer (1 to 31); false when the layer is out of range, already named, or the
    // name is empty or taken.
    bool Name(int layer, std::string name);

    [[nodiscard]] std::optional<int> Find(std::string_view name) const;
    // Empty for an unnamed layer.
    [[nodiscard]] const std::string& NameOf(int layer) const;
    // "Default, Ground, Weapon": for messages that list what a file could have said.
    [[nodiscard]] std::string List() const;

    // A layers.json document: {"kind": "layers", "layers": {"Ground": 8, "Weapon": 9}}. Problems
    // are added under `file`; nothing is named unless the whole table is good.
    [[nodiscard]] static std::optional<LayerNames> FromJson(const nlohmann::ordered_json& document,
                                                            const std::string& file, ProblemList& problems);

private:
    std::array<std::string, Count> names_;
};

} // namespace sky::platform
