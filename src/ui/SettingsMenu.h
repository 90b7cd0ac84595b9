// SettingsMenu: what the settings panel's buttons change: the graphics quality (stored, and
// handed to the renderer's quality settings at creation and on every choice), the sound switch
// and volume (stored, and handed to the audio model the same way) and the reset of the stored
// progress behind a confirmation, after which the scene starts again from nothing. Depends on
// stored settings, the render model's quality settings, the audio model and the scene loader.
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
    // Stored settings keys of the sound switch (an int: 0 off, 1 on) and of the volume (a float,
    // 0 to 1).
    static constexpr std::string_view SOUND_KEY = "SoundOn";
    static constexpr std::string_view VOLUME_KEY = "SoundVolume";
    // The volume a fresh game starts at, and what one press of - or + changes it by (percent).
    static constexpr float DefaultVolume = 0.8f;
    static constexpr int VolumeStepPercent = 10;

    /* SETTINGS */
    // Shows the chosen quality ("QUALITY: HIGH"); optional.
    platform::Ref<platform::Text> qualityLabel;
    // Shows the sound switch ("SOUND: ON"); optional.
    platform::Ref<platform::Text> soundLabel;
    // Shows the volume ("VOL 80%"); optional.
    platform::Ref<platform::Text> volumeLabel;
    // The "are you sure" panel of the reset; shown by AskReset, hidden by its two answers.
    platform::Ref<platform::Entity> confirmPanel;
    // The stored keys a reset forgets (the level count, the coins); others stay.
    std::vector<std::string> progressKeys;
    // The scene started again after a reset, so that everything reads the forgotten keys anew.
    std::string sceneAfterReset = "SampleScene";

    /* OPERATIONS — the panel's buttons */
    // 0 low (no shadows, a quarter of each particle burst), anything else high; stored.
    void SetQuality(int quality);
    // Switches the sound off when it is on and on when it is off; stored.
    void ToggleSound();
    // Changes the volume by `steps` times VolumeStepPercent (-1 for the - button), kept within
    // 0 to 100 %; stored.
    void ChangeVolume(int steps);
    [[nodiscard]] bool IsSoundOn() const;
    [[nodiscard]] float GetVolume() const;
    void AskReset();
    void CancelReset();
    // Forgets progressKeys and starts the scene again.
    void ConfirmReset();
    [[nodiscard]] int GetQuality() const;

    // Hands the stored quality to the renderer and the stored sound to the audio model before
    // anything draws or plays.
    void Awake() override;

    static void Describe(platform::TypeInfo<SettingsMenu>& t);

private:
    void Apply(int quality);
    void ApplySound();
    void ShowConfirm(bool shown);
};

} // namespace sky::ui
