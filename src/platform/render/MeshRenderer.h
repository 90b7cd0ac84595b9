// MeshRenderer: draws one of the built-in meshes at its entity's transform with a shared
// material per slot, each slot optionally tinted through its own property block. While enabled
// and active it is in its world's RenderSystem list, which is what a backend draws.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshBounds.h"
#include "platform/render/PrimitiveMesh.h"

namespace sky::platform {

class MeshRenderer : public Component {
public:
    // The shape drawn.
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // One shared material per slot (sub-mesh); scene files and clones share them. A null slot
    // draws in the backend's plain white.
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // Whether it throws a shadow from the sun (lit, opaque renderers only). Usually true; off
    // for ground that nothing lies beneath, such as the water.
    bool castShadows = true;

    /* MATERIALS */
    [[nodiscard]] int GetMaterialCount() const { return static_cast<int>(sharedMaterials.size()); }
    // Slot 0's material, or null.
    [[nodiscard]] Material* GetSharedMaterial() const;

    /* PROPERTY BLOCKS */
    // Replaces the slot's block with a copy of `block`. A slot outside the materials is refused
    // with an error line.
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot);
    // Copies the slot's block into `into` (empty when none was set), reusing its storage.
    void GetPropertyBlock(MaterialPropertyBlock& into, int slot) const;
    [[nodiscard]] bool HasPropertyBlock(int slot) const;

    // The colour the backend draws for this property of this slot: the block's if it sets the
    // property, else the shared material's, else white.
    [[nodiscard]] Color GetDrawColor(int slot, std::string_view property = Material::BaseColor) const;

    /* PLACE */
    [[nodiscard]] MeshBounds GetLocalBounds() const { return LocalBoundsOf(mesh); }
    // The world-space box around the mesh as placed by its transform.
    [[nodiscard]] MeshBounds GetWorldBounds() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<MeshRenderer>& t);

private:
    [[nodiscard]] bool SlotExists(int slot) const { return slot >= 0 && slot < GetMaterialCount(); }

    // Index by slot; grown when a block is first set, never shrunk.
    std::vector<MaterialPropertyBlock> blocks_;
};

} // namespace sky::platform
