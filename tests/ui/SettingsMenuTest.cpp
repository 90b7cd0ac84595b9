// The settings panel's choices: the quality is stored and reaches the renderer's quality
// settings at creation and on each choice; the sound switch and volume are stored and reach the
// audio model the same way, so a switched-off game plays no sound; the reset forgets only the progress keys
// and only after its confirmation.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Entity.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/render/RenderSystem.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"
#include "support/TestClips.h"
#include "support/TestWorld.h"
#include "ui/SettingsMenu.h"

namespace sky::ui {
namespace {

using namespace platform;

// The menu's entity is asleep when its component is added, so what the component does on waking
// waits for SetActive(true). Each test can store settings and attach labels before that. The
// members depend on their order: they are built from top to bottom, and the constructor's body
// wires them afterwards.
class SettingsPanel : public testing::TestWorld {
protected:
    SettingsPanel() {
        confirm.SetActive(false);
        menu.confirmPanel = confirm;
        // Only the keys listed here are forgotten by a reset. "CurPlayer" is left out, which the
        // reset test relies on.
        menu.progressKeys = {"MaxPassedLevel", "MyCoins"};
        menu.sceneAfterReset = "";
    }
    // Reads the quality from the renderer and not from the menu, so a check on it proves that a
    // choice has arrived there.
    [[nodiscard]] const QualitySettings& Quality() { return RenderSystem::Of(world).GetQuality(); }

    Entity& confirm = world.CreateEntity("Confirm");
    Entity& menuEntity = Asleep(world.CreateEntity("Settings"));
    SettingsMenu& menu = menuEntity.AddComponent<SettingsMenu>();

private:
    // Returns the entity it was given, so it can be switched off within the initialiser of
    // menuEntity, before the next member adds the component.
    static Entity& Asleep(Entity& entity) {
        entity.SetActive(false);
        return entity;
    }
};

TEST_F(SettingsPanel, TheStoredQualityReachesTheRendererAtCreationAndEachChoiceIsStored) {
    // Stored while the menu still sleeps, so waking has to read it: low quality means a quarter of
    // the particles and a shadow distance of 0.
    world.GetSettings().SetInt(SettingsMenu::QUALITY_KEY, SettingsMenu::LowQuality);
    menuEntity.SetActive(true);
    EXPECT_EQ(Quality().particleShare, 0.25f);
    EXPECT_EQ(Quality().shadowDistance, 0.0f);
    menu.SetQuality(SettingsMenu::HighQuality);
    EXPECT_EQ(world.GetSettings().GetInt(SettingsMenu::QUALITY_KEY), SettingsMenu::HighQuality);
    EXPECT_EQ(Quality().particleShare, 1.0f);
    EXPECT_GT(Quality().shadowDistance, 0.0f);
}

TEST_F(SettingsPanel, TheResetForgetsTheProgressOnlyOnceConfirmed) {
    Settings& stored = world.GetSettings();
    stored.SetInt("MaxPassedLevel", 9);
    stored.SetInt("MyCoins", 120);
    stored.SetString("CurPlayer", "Ada");
    menuEntity.SetActive(true);
    menu.AskReset();
    EXPECT_TRUE(confirm.IsActiveSelf());
    // Asking only opens the confirmation and cancelling closes it with the keys untouched. The
    // second round takes the same first step, so only ConfirmReset can account for the loss of the
    // keys.
    menu.CancelReset();
    EXPECT_FALSE(confirm.IsActiveSelf());
    EXPECT_EQ(stored.GetInt("MaxPassedLevel"), 9) << "no answer yet, nothing forgotten";

    menu.AskReset();
    menu.ConfirmReset();
    EXPECT_FALSE(confirm.IsActiveSelf());
    EXPECT_FALSE(stored.HasKey("MaxPassedLevel"));
    EXPECT_FALSE(stored.HasKey("MyCoins"));
    EXPECT_EQ(stored.GetString("CurPlayer"), "Ada") << "the name is not progress";
}

TEST_F(SettingsPanel, TheSoundSwitchSilencesTheGamesSoundsAndIsStored) {
    const std::filesystem::path folder = testing::FreshClipFolder();
    testing::WriteToneClip(folder, "click.wav", 0.05);
    AudioSystem& audio = AudioSystem::Of(world);
    auto output = std::make_unique<RecordingAudio>();
    // Taken before the pointer is moved. The move hands over ownership but leaves the object where
    // it is, so the reference stays valid while the audio system keeps this output.
    RecordingAudio& heard = *output;
    audio.SetOutput(std::move(output));
    audio.SetClipFolder(folder);
    Entity& clickEntity = world.CreateEntity("Click");
    FeedbackSet& click = clickEntity.AddComponent<FeedbackSet>();
    Feedback sound;
    sound.kind = FeedbackKind::Sound;
    sound.clip = "click.wav";
    // Neither the place of the sound nor a random spread may alter the volume, so the recorded
    // value can be compared with the master volume alone: 0.8 at first, 0.3 at the end.
    sound.spatial = false;
    sound.volumeSpread = 0.0f;
    click.feedbacks = {sound};
    Text& soundLabel = world.CreateEntity("SoundLabel").AddComponent<Text>();
    Text& volumeLabel = world.CreateEntity("VolumeLabel").AddComponent<Text>();
    menu.soundLabel = &soundLabel;
    menu.volumeLabel = &volumeLabel;
    menuEntity.SetActive(true);

    // A fresh game: sound on at 80 %.
    EXPECT_TRUE(audio.IsEnabled());
    EXPECT_EQ(soundLabel.text, "SOUND: ON");
    EXPECT_EQ(volumeLabel.text, "VOL 80%");
    click.PlayFeedbacks();
    ASSERT_EQ(heard.Plays().size(), 1u);
    EXPECT_FLOAT_EQ(heard.Plays()[0].volume, 0.8f);

    menu.ToggleSound();
    // The fallback -1 tells a stored 0, sound off, from a key that was never written.
    EXPECT_EQ(world.GetSettings().GetInt(SettingsMenu::SOUND_KEY, -1), 0);
    EXPECT_FALSE(audio.IsEnabled());
    EXPECT_EQ(soundLabel.text, "SOUND: OFF");
    click.PlayFeedbacks();
    EXPECT_EQ(heard.Plays().size(), 1u) << "switched off, the feedback is silent";
    EXPECT_EQ(click.GetPlayCount(), 2) << "the set itself still plays";

    // The volume goes in tenths, stays within 0 and 100 %, and is stored too.
    for (const auto& [steps, stored, label] :
         {std::tuple{-3, 0.5f, "VOL 50%"}, std::tuple{-9, 0.0f, "VOL 0%"}, std::tuple{4, 0.4f, "VOL 40%"},
          std::tuple{20, 1.0f, "VOL 100%"}}) {
        // From 80 % the steps run 0.8 - 0.3 = 0.5, then 0.5 - 0.9 held at 0, then 0 + 0.4 = 0.4,
        // then 0.4 + 2.0 held at 1. Each row starts from the one before, so their order matters.
        // The 40 % shows that counting goes on from the limit and not from the value beyond it.
        menu.ChangeVolume(steps);
        EXPECT_FLOAT_EQ(world.GetSettings().GetFloat(SettingsMenu::VOLUME_KEY), stored) << label;
        EXPECT_FLOAT_EQ(audio.GetMasterVolume(), stored) << label;
        EXPECT_EQ(volumeLabel.text, label);
    }

    // The next game starts from what was stored.
    menu.ChangeVolume(-7);
    menuEntity.SetActive(false);
    // The volume now stored is 1.0 - 0.7 = 0.3 and the sound is still off. Setting the audio to
    // the opposite by hand makes sure that what is read below was brought back from the settings.
    audio.SetEnabled(true);
    audio.SetMasterVolume(1.0f);
    Entity& again = world.CreateEntity("SettingsAgain");
    // This entity is awake, so the component takes up the stored values as soon as it is added,
    // without a frame being stepped.
    again.AddComponent<SettingsMenu>();
    EXPECT_FALSE(audio.IsEnabled());
    EXPECT_FLOAT_EQ(audio.GetMasterVolume(), 0.3f);
    // Turns the sound on again. The one new sound comes out at 0.3, so switching off and on does
    // not bring the volume back to its default.
    menu.ToggleSound();
    click.PlayFeedbacks();
    ASSERT_EQ(heard.Plays().size(), 2u);
    EXPECT_FLOAT_EQ(heard.Plays()[1].volume, 0.3f);
}

} // namespace
} // namespace sky::ui
