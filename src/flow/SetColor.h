// SetColor: tints its entity's renderer through per-renderer property blocks, so entities that
// share a material keep sharing it: one colour property, Color1 on material slot 0 and Color2
// on slot 1, set at once, faded, or flashed to another colour and back. Without a usable
// renderer, DoChangeColor can recolour a shared material instead. Depends on the render model
// (MeshRenderer, Material), routines and the world's seeded Random.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"

namespace sky::flow {

class SetColor final : public platform::Component {
public:
    /* SETTINGS */
    // Give slot 0 a random Color1 at Start (hue 0.5 to 1, any saturation and value). Usually off.
    bool SetRandomOnStart = false;
    // The colour property written on the materials. Usually "_BaseColor".
    std::string propertyIDName = std::string(platform::Material::BaseColor);
    // Shared material that DoChangeColor recolours when the entity has no renderer or is
    // inactive; every renderer of that material shows it. Optional.
    std::shared_ptr<platform::Material> MatNameChange;
    // Target colour of material slot 0, RGBA 0..1; the section spawner sets the ground's.
    platform::Color Color1;
    // Target colour of material slot 1, RGBA 0..1 (pieces with two materials).
    platform::Color Color2;
    // Colour slot 0 flashes to in DoFlash, RGBA 0..1.
    platform::Color flashColor;

    /* OPERATIONS (scene bindings; the section spawner calls DoChangeColor) */
    // Brings the renderer to its colours: one material fades slot 0 to Color1 over `time`
    // seconds; two or more take Color1 and Color2 at once. On an inactive entity, or one
    // without a renderer, MatNameChange (if set) takes Color1 at once instead.
    void DoChangeColor(float time);
    // Fades slot 0 to flashColor over `time` seconds, then back to Color1 over as long.
    void DoFlash(float time);
    // Writes Color1 to slot 0 at once.
    void ChangeColor1();
    // Writes Color2 to slot 1 at once.
    void ChangeColor2();

    /* LIFECYCLE */
    // Writes the colours to the renderer's slots (slot 0 only with a single material).
    void Awake() override;
    // Draws the random colour when SetRandomOnStart is set.
    void Start() override;

    static void Describe(platform::TypeInfo<SetColor>& t);

private:
    // The entity's renderer now, remembered for the routines; null when it has none.
    platform::MeshRenderer* FindRenderer();
    void WriteSlot(int slot, platform::Color color);
    // One fade step on slot 0 through the remembered renderer; false once that is gone.
    bool StepSlot0(platform::Color target, float k);
    platform::Routine FadeSlot0(platform::Color target, float time);
    platform::Routine Flash(float time);

    platform::Ref<platform::MeshRenderer> renderer_;
    // Reused for every read and write, so a fade step allocates nothing.
    platform::MaterialPropertyBlock block_;
};

} // namespace sky::flow
