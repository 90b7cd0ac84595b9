#include "ui/SettingsMenu.h"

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
    return GetWorld().GetSettings().GetInt(QUALITY_KEY, HighQuality) == LowQuality ? LowQuality : HighQuality;
}

void SettingsMenu::SetQuality(int quality) {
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
    if (!sceneAfterReset.empty()) {
        (void)SceneLoading::Of(GetWorld()).LoadSceneAsync(sceneAfterReset);
    }
}

void SettingsMenu::Awake() {
    Apply(GetQuality());
}

void SettingsMenu::Describe(TypeInfo<SettingsMenu>& t) {
    t.Field("qualityLabel", &SettingsMenu::qualityLabel);
    t.Field("confirmPanel", &SettingsMenu::confirmPanel);
    t.Field("progressKeys", &SettingsMenu::progressKeys);
    t.Field("sceneAfterReset", &SettingsMenu::sceneAfterReset);
    t.Operation("SetQuality", &SettingsMenu::SetQuality);
    t.Operation("AskReset", &SettingsMenu::AskReset);
    t.Operation("CancelReset", &SettingsMenu::CancelReset);
    t.Operation("ConfirmReset", &SettingsMenu::ConfirmReset);
}

} // namespace sky::ui
