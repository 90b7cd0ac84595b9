// The settings panel's choices: the quality is stored and reaches the renderer's quality
// settings at creation and on each choice; the reset forgets only the progress keys and only
// after its confirmation.
#include <gtest/gtest.h>

#include "platform/core/Entity.h"
#include "platform/render/RenderSystem.h"
#include "platform/settings/Settings.h"
#include "support/TestWorld.h"
#include "ui/SettingsMenu.h"

namespace sky::ui {
namespace {

using namespace platform;

class SettingsPanel : public testing::TestWorld {
protected:
    SettingsPanel() {
        confirm.SetActive(false);
        menu.confirmPanel = confirm;
        menu.progressKeys = {"MaxPassedLevel", "MyCoins"};
        menu.sceneAfterReset = "";
    }
    [[nodiscard]] const QualitySettings& Quality() { return RenderSystem::Of(world).GetQuality(); }

    Entity& confirm = world.CreateEntity("Confirm");
    Entity& menuEntity = Asleep(world.CreateEntity("Settings"));
    SettingsMenu& menu = menuEntity.AddComponent<SettingsMenu>();

private:
    static Entity& Asleep(Entity& entity) {
        entity.SetActive(false);
        return entity;
    }
};

TEST_F(SettingsPanel, TheStoredQualityReachesTheRendererAtCreationAndEachChoiceIsStored) {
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

} // namespace
} // namespace sky::ui
