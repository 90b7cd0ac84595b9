/*
 * Keeps per-slot colour overrides beside the shared materials and resolves which colour a slot
 * shows. SetPropertyBlock stores a copy, and GetDrawColor consults that block before it falls back
 * to the material. Enabling puts the renderer in its world's render list and disabling takes it
 * out.
 */
#include "platform/render/MeshRenderer.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace sky::platform {

Material* MeshRenderer::GetSharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (!SlotExists(slot)) {
        Log::Error("RENDER: [" + GetName() + "] has no material slot " + std::to_string(slot) + " (" +
                   std::to_string(GetMaterialCount()) + " slots); property block ignored");
        return;
    }
    // Blocks grow only as far as the slot being set: slot 2 on an empty list makes three, and 0
    // and 1 stay empty, which HasPropertyBlock reports as none.
    if (static_cast<int>(blocks_.size()) <= slot) {
        blocks_.resize(static_cast<std::size_t>(slot) + 1);
    }
    blocks_[static_cast<std::size_t>(slot)] = block;
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& into, int slot) const {
    if (HasPropertyBlock(slot)) {
        into = blocks_[static_cast<std::size_t>(slot)];
    } else {
        into.Clear();
    }
}

bool MeshRenderer::HasPropertyBlock(int slot) const {
    return slot >= 0 && slot < static_cast<int>(blocks_.size()) &&
           !blocks_[static_cast<std::size_t>(slot)].IsEmpty();
}

// Resolved per property, not per block: a block that sets some other colour still lets this one
// come from the material.
Color MeshRenderer::GetDrawColor(int slot, std::string_view property) const {
    if (HasPropertyBlock(slot)) {
        const MaterialPropertyBlock& block = blocks_[static_cast<std::size_t>(slot)];
        if (block.HasColor(property)) {
            return block.GetColor(property);
        }
    }
    if (SlotExists(slot) && sharedMaterials[static_cast<std::size_t>(slot)]) {
        return sharedMaterials[static_cast<std::size_t>(slot)]->GetColor(property);
    }
    return Color{};
}

MeshBounds MeshRenderer::GetWorldBounds() const {
    return GetLocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    RenderSystem::Of(GetWorld()).Renderers().Add(*this);
}

void MeshRenderer::OnDisable() {
    // Find, unlike Of, does not add a render system, so leaving during teardown creates nothing.
    if (RenderSystem* system = RenderSystem::Find(GetWorld())) {
        system->Renderers().Remove(*this);
    }
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh);
    t.Field("sharedMaterials", &MeshRenderer::sharedMaterials);
    t.Field("castShadows", &MeshRenderer::castShadows);
}

} // namespace sky::platform
