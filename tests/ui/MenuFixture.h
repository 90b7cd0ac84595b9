// The least menu layer that shows every MenuController behaviour: each screen an entity with a
// fade group (all but the start menu hidden, as a scene starts), the start menu's and the
// level-passed screen's texts, the HUD panel's texts and bar, three fever icons, the boss canvas
// and a combo panel with its template. The controller's entity starts inactive so that a test
// can change fields before it wakes.
#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Entity.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "ui/MenuController.h"

namespace sky::ui::test {

using namespace platform;

class MenuFixture : public testing::TestWorld {
protected:
    MenuFixture() {
        menu.startMenu = start;
        menu.totalScore = total;
        menu.curLevel = startLevel;
        menu.startCanvasGrp = Group(start);
        menu.floorLevelTxt = floorLevel;
        menu.levelPassedMenu = levelPassed;
        menu.levelPassedInfo = levelPassedInfo;
        menu.levelPassedCanvasGrp = Group(levelPassed);
        menu.hudMenu = hud;
        menu.hudScore = hudScore;
        menu.hudLevel = hudLevel;
        menu.hudFromLevel = hudFrom;
        menu.hudToLevel = hudTo;
        menu.hudLevelProgress = hudProgress;
        menu.hudMenuCanvasGrp = Group(hud);
        menu.BossCanvas = boss;
        menu.BossProgressBar = bossBar;
        menu.BossNameTxt = bossName;
        menu.BossFillimg = bossFill;
        menu.BossCanvasGrp = Group(boss);
        menu.LoadingCanvas = loading;
        menu.LoadingCanvGrp = Group(loading);
        menu.ComboBoxPanel = comboPanel;
        menu.comboTextTemplate = comboTemplate;
        menu.feverProgress = {fever1, fever2, fever3};
        menu.RewardPanel = reward;
        menu.RewardPanelCanvasGrp = Group(reward);
        menu.CharacterPanel = character;
        menu.CharacterCanvasGrp = Group(character);
        menu.SettingsPanel = settings;
        menu.SettingsCanvasGrp = Group(settings);
        menu.RewardCoinsTxt = rewardCoins;
        comboTemplateText.text = "COMBO!";
        for (Entity* icon : {&fever1, &fever2, &fever3}) {
            icon->SetActive(false);
        }
    }

    MenuController& Wake() {
        menuEntity.SetActive(true);
        return menu;
    }

    [[nodiscard]] static float Alpha(const Entity& screen) { return screen.GetComponent<FadeGroup>()->alpha; }

    Entity& start = Screen("Start", true);
    Text& total = start.CreateChild("Total").AddComponent<Text>();
    Text& startLevel = start.CreateChild("Level").AddComponent<Text>();
    Entity& levelPassed = Screen("LevelPassed", false);
    Text& levelPassedInfo = levelPassed.CreateChild("Info").AddComponent<Text>();
    Entity& hud = Screen("HUDPanel", false);
    Text& hudScore = hud.CreateChild("Score").AddComponent<Text>();
    Text& hudLevel = hud.CreateChild("Level").AddComponent<Text>();
    Text& hudFrom = hud.CreateChild("From").AddComponent<Text>();
    Text& hudTo = hud.CreateChild("To").AddComponent<Text>();
    Slider& hudProgress = hud.CreateChild("Progress").AddComponent<Slider>();
    Entity& fever1 = hud.CreateChild("Fever1");
    Entity& fever2 = hud.CreateChild("Fever2");
    Entity& fever3 = hud.CreateChild("Fever3");
    Entity& comboPanel = hud.CreateChild("Combos");
    Entity& boss = Screen("Boss", false);
    Slider& bossBar = boss.CreateChild("Bar").AddComponent<Slider>();
    Image& bossFill = bossBar.GetEntity().CreateChild("Fill").AddComponent<Image>();
    Text& bossName = boss.CreateChild("Name").AddComponent<Text>();
    Entity& loading = Screen("Loading", false);
    Entity& reward = Screen("Reward", false);
    Text& rewardCoins = reward.CreateChild("Coins").AddComponent<Text>();
    Entity& character = Screen("Character", false);
    Entity& settings = Screen("Settings", false);
    WorldText& floorLevel = world.CreateEntity("FloorLevel").AddComponent<WorldText>();
    // A combo text as a template holds one: a text and an animator that plays no clip.
    Entity& comboTemplate = world.CreateEntity("ComboText");
    Text& comboTemplateText = comboTemplate.AddComponent<Text>();
    Animator& comboAnimator = comboTemplate.AddComponent<Animator>();

    Entity& menuEntity = Asleep(world.CreateEntity("Menu"));
    MenuController& menu = menuEntity.AddComponent<MenuController>();

private:
    static Entity& Asleep(Entity& entity) {
        entity.SetActive(false);
        return entity;
    }
    Entity& Screen(const char* name, bool shown) {
        Entity& screen = world.CreateEntity(name);
        screen.AddComponent<FadeGroup>().alpha = shown ? 1.0f : 0.0f;
        screen.SetActive(shown);
        return screen;
    }
    static FadeGroup* Group(Entity& screen) { return screen.GetComponent<FadeGroup>(); }
};

} // namespace sky::ui::test
