#include "flow/SetColor.h"

#include "flow/ColorFade.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace sky::flow {

using platform::Color;
using platform::MeshRenderer;
using platform::Routine;

/* OPERATIONS */

void SetColor::DoChangeColor(float time) {
    MeshRenderer* renderer = FindRenderer();
    if (renderer && GetEntity().IsActiveInHierarchy()) {
        const int materials = renderer->GetMaterialCount();
        if (materials == 1) {
            StartRoutine(FadeSlot0(Color1, time));
        } else if (materials > 1) {
            WriteSlot(0, Color1);
            WriteSlot(1, Color2);
        }
        return;
    }
    // NOTE: the one place theming changes a shared material: pieces switched off (or without a
    // renderer of their own) still pass the colour on to everything drawn with it.
    if (MatNameChange) {
        MatNameChange->SetColor(propertyIDName, Color1);
    }
}

void SetColor::DoFlash(float time) {
    MeshRenderer* renderer = FindRenderer();
    if (renderer && renderer->GetMaterialCount() > 0 && GetEntity().IsActiveInHierarchy()) {
        StartRoutine(Flash(time));
    }
}

void SetColor::ChangeColor1() {
    FindRenderer();
    WriteSlot(0, Color1);
}

void SetColor::ChangeColor2() {
    FindRenderer();
    WriteSlot(1, Color2);
}

/* LIFECYCLE */

void SetColor::Awake() {
    const MeshRenderer* renderer = FindRenderer();
    if (renderer == nullptr) {
        return;
    }
    const int materials = renderer->GetMaterialCount();
    if (materials >= 1) {
        WriteSlot(0, Color1);
    }
    if (materials >= 2) {
        WriteSlot(1, Color2);
    }
}

void SetColor::Start() {
    if (!SetRandomOnStart) {
        return;
    }
    platform::Random& random = GetWorld().GetRandom();
    // Drawn in this order (hue, saturation, value) so that a seed gives one colour.
    const float hue = random.Range(0.5f, 1.0f);
    const float saturation = random.Range(0.0f, 1.0f);
    const float value = random.Range(0.0f, 1.0f);
    Color1 = Color::FromHSV(hue, saturation, value);
    FindRenderer();
    WriteSlot(0, Color1);
}

/* WRITING */

MeshRenderer* SetColor::FindRenderer() {
    renderer_ = GetComponent<MeshRenderer>();
    return renderer_.Get();
}

void SetColor::WriteSlot(int slot, Color color) {
    MeshRenderer* renderer = renderer_.Get();
    if (renderer == nullptr) {
        return;
    }
    renderer->GetPropertyBlock(block_, slot);
    block_.SetColor(propertyIDName, color);
    renderer->SetPropertyBlock(block_, slot);
}

bool SetColor::StepSlot0(Color target, float k) {
    MeshRenderer* renderer = renderer_.Get();
    if (renderer == nullptr) {
        return false;
    }
    // NOTE: starts from what the block holds (Awake put Color1 there), not from what is on
    // screen; a property the block never had reads clear black.
    renderer->GetPropertyBlock(block_, 0);
    block_.SetColor(propertyIDName, ColorFade::Towards(block_.GetColor(propertyIDName), target, k));
    renderer->SetPropertyBlock(block_, 0);
    return true;
}

// A second fade started while one runs does not stop it: both step every frame, each from the
// colour the other left, until each has used up its own time.
Routine SetColor::FadeSlot0(Color target, float time) {
    for (ColorFade fade(time); fade.Advance(GetWorld().GetTime().DeltaTime());) {
        if (!StepSlot0(target, fade.Fraction())) {
            co_return;
        }
        co_await platform::NextFrame();
    }
}

Routine SetColor::Flash(float time) {
    const Color flash = flashColor;
    for (ColorFade out(time); out.Advance(GetWorld().GetTime().DeltaTime());) {
        if (!StepSlot0(flash, out.Fraction())) {
            co_return;
        }
        co_await platform::NextFrame();
    }
    // Back to Color1 as it is now, over the same time, starting again from nothing.
    const Color back = Color1;
    for (ColorFade in(time); in.Advance(GetWorld().GetTime().DeltaTime());) {
        if (!StepSlot0(back, in.Fraction())) {
            co_return;
        }
        co_await platform::NextFrame();
    }
}

void SetColor::Describe(platform::TypeInfo<SetColor>& t) {
    t.Field("SetRandomOnStart", &SetColor::SetRandomOnStart);
    t.Field("propertyIDName", &SetColor::propertyIDName);
    t.Field("MatNameChange", &SetColor::MatNameChange);
    t.Field("Color1", &SetColor::Color1);
    t.Field("Color2", &SetColor::Color2);
    t.Field("flashColor", &SetColor::flashColor);
    t.Operation("DoChangeColor", &SetColor::DoChangeColor);
    t.Operation("DoFlash", &SetColor::DoFlash);
    t.Operation("ChangeColor1", &SetColor::ChangeColor1);
    t.Operation("ChangeColor2", &SetColor::ChangeColor2);
}

} // namespace sky::flow
