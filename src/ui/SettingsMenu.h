// SettingsMenu: what the settings panel's buttons change: the graphics quality (stored, and
// handed to the renderer's quality settings at creation and on every choice) and the reset of
// the stored progress behind a confirmation, after which the scene starts again from nothing.
// Depends on stored settings, the render model's quality settings and the scene loader.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class Entity;
class Text;
} // namespace sky::platform

namespace sky::ui {

class SettingsMenu final : public platform::Component {
public:
    // Stored settings key of the chosen quality (an int: 0 low, 1 high).
    static constexpr std::string_view QUALITY_KEY = "Quality";
    static constexpr int LowQuality = 0;
    static constexpr int HighQuality = 1;

    /* SETTINGS */
    // Shows the chosen quality ("QUALITY: HIGH"); optional.
    platform::Ref<platform::Text> qualityLabel;
    // The "are you sure" panel of the reset; shown by AskReset, hidden by its two answers.
    platform::Ref<platform::Entity> confirmPanel;
    // The stored keys a reset forgets (the level count, the coins); others stay.
    std::vector<std::string> progressKeys;
    // The scene started again after a reset, so that everything reads the forgotten keys anew.
    std::string sceneAfterReset = "SampleScene";

    /* OPERATIONS — the panel's buttons */
    // 0 low (no shadows, a quarter of each particle burst), anything else high; stored.
    void SetQuality(int quality);
    void AskReset();
    void CancelReset();
    // Forgets progressKeys and starts the scene again.
    void ConfirmReset();
    [[nodiscard]] int GetQuality() const;

    // Hands the stored quality to the renderer before anything draws.
    void Awake() override;

    static void Describe(platform::TypeInfo<SettingsMenu>& t);

private:
    void Apply(int quality);
    void ShowConfirm(bool shown);
};

} // namespace sky::ui
