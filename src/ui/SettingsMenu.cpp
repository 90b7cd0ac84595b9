/*
 * Treats the stored settings as the only record of quality, sound switch and volume: the component
 * keeps no copy, and its getters read the key each time and turn whatever they find into a valid
 * value. A change is written first and then put into effect, by Apply for the quality and by
 * ApplySound for the other two, which also refresh the labels. Awake runs the same two functions
 * without writing. The reset is a separate path, in which AskReset only shows a panel and
 * ConfirmReset does the deleting.
 */
#include "ui/SettingsMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/SceneLoading.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"

namespace sky::ui {

using namespace platform;

namespace {

// What each quality asks of the renderer.
constexpr float HighShadowDistance = 150.0f;
constexpr float LowParticleShare = 0.25f;

} // namespace

int SettingsMenu::GetQuality() const {
    // Only a stored 0 gives low; a missing key or an unexpected value such as 7 reads as high.
    return GetWorld().GetSettings().GetInt(QUALITY_KEY, HighQuality) == LowQuality ? LowQuality : HighQuality;
}

void SettingsMenu::SetQuality(int quality) {
    // Maps the argument as GetQuality maps the stored value, so only 0 or 1 is written.
    const int chosen = quality == LowQuality ? LowQuality : HighQuality;
    GetWorld().GetSettings().SetInt(QUALITY_KEY, chosen);
    Apply(chosen);
}

void SettingsMenu::Apply(int quality) {
    QualitySettings& settings = RenderSystem::Of(GetWorld()).GetQuality();
    const bool low = quality == LowQuality;
    settings.shadowDistance = low ? 0.0f : HighShadowDistance;
    settings.particleShare = low ? LowParticleShare : 1.0f;
    if (Text* label = qualityLabel.Get()) {
        label->text = low ? "QUALITY: LOW" : "QUALITY: HIGH";
    }
}

bool SettingsMenu::IsSoundOn() const {
    return GetWorld().GetSettings().GetInt(SOUND_KEY, 1) != 0;
}

float SettingsMenu::GetVolume() const {
    const float stored = GetWorld().GetSettings().GetFloat(VOLUME_KEY, DefaultVolume);
    // clamp would let a NaN through, since every comparison with it is false, so non-finite values
    // fall back to the default first. A finite 1.7 becomes 1.
    return std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : DefaultVolume;
}

void SettingsMenu::ToggleSound() {
    GetWorld().GetSettings().SetInt(SOUND_KEY, IsSoundOn() ? 0 : 1);
    ApplySound();
}

void SettingsMenu::ChangeVolume(int steps) {
    // In whole percent, so that ten presses down from 100 land exactly on 0.
    const long percent = std::lround(GetVolume() * 100.0f) + static_cast<long>(steps) * VolumeStepPercent;
    // From 0.8, one step down gives 80 - 10 = 70, stored as 0.7; from 0.95, one step up gives 105,
    // which is cut to 100 and stored as 1.
    GetWorld().GetSettings().SetFloat(VOLUME_KEY, static_cast<float>(std::clamp(percent, 0L, 100L)) / 100.0f);
    ApplySound();
}

// Reads both keys back instead of taking values, so callers must store their change before
// calling.
void SettingsMenu::ApplySound() {
    AudioSystem& audio = AudioSystem::Of(GetWorld());
    const bool on = IsSoundOn();
    const float volume = GetVolume();
    audio.SetEnabled(on);
    audio.SetMasterVolume(volume);
    if (Text* label = soundLabel.Get()) {
        label->text = on ? "SOUND: ON" : "SOUND: OFF";
    }
    if (Text* label = volumeLabel.Get()) {
        // Rounded, not truncated: a stored 0.476 shows as 48, not 47.
        label->text = "VOL " + std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%";
    }
}

void SettingsMenu::ShowConfirm(bool shown) {
    if (Entity* panel = confirmPanel.Get()) {
        panel->SetActive(shown);
    }
}

void SettingsMenu::AskReset() {
    ShowConfirm(true);
}

void SettingsMenu::CancelReset() {
    ShowConfirm(false);
}

void SettingsMenu::ConfirmReset() {
    ShowConfirm(false);
    Settings& stored = GetWorld().GetSettings();
    for (const std::string& key : progressKeys) {
        stored.DeleteKey(key);
    }
    Log::Info(LogTag{"SETTINGS", GetName()}, "stored progress reset");
    // With an empty name no load is requested, and the reset ends with the deleted keys.
    if (!sceneAfterReset.empty()) {
        (void)SceneLoading::Of(GetWorld()).LoadSceneAsync(sceneAfterReset);
    }
}

void SettingsMenu::Awake() {
    Apply(GetQuality());
    ApplySound();
}

void SettingsMenu::Describe(TypeInfo<SettingsMenu>& t) {
    t.Field("qualityLabel", &SettingsMenu::qualityLabel);
    t.Field("soundLabel", &SettingsMenu::soundLabel);
    t.Field("volumeLabel", &SettingsMenu::volumeLabel);
    t.Field("confirmPanel", &SettingsMenu::confirmPanel);
    t.Field("progressKeys", &SettingsMenu::progressKeys);
    t.Field("sceneAfterReset", &SettingsMenu::sceneAfterReset);
    t.Operation("SetQuality", &SettingsMenu::SetQuality);
    t.Operation("ToggleSound", &SettingsMenu::ToggleSound);
    t.Operation("ChangeVolume", &SettingsMenu::ChangeVolume);
    t.Operation("AskReset", &SettingsMenu::AskReset);
    t.Operation("CancelReset", &SettingsMenu::CancelReset);
    t.Operation("ConfirmReset", &SettingsMenu::ConfirmReset);
}

} // namespace sky::ui
