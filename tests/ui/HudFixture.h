// The least HUD that shows every behaviour of GUIManager: a root canvas with its fade group and
// texts, three progress bars (the player's score bar with a value text, an opponent's, and an
// inactive one of the player's id), screens with and without fade groups, the world score
// texts and the navigation settings. The manager's entity starts inactive so that a test can
// change fields or stored settings before it wakes.
#pragma once

#include <string>

#include "flow/MyGameManager.h"
#include "platform/core/Entity.h"
#include "platform/kit/ProgressBar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "ui/GUIManager.h"

namespace sky::ui::test {

using namespace platform;

class HudFixture : public testing::TestWorld {
protected:
    HudFixture() {
        flow::MyGameManager::CurLevelNum = 0;
        hiddenBarEntity.SetActive(false);
        scoreBar.PlayerID = "Player1";
        enemyBar.PlayerID = "Player2";
        hiddenBar.PlayerID = "Player1";
        // Through std::strings: GCC 12 warns falsely (-Wrestrict) on assigning the literals here.
        const std::string untouched = UNTOUCHED;
        for (Text* text :
             {&points, &level, &levelFrom, &levelTo, &coins, &levelIndex, &scoreValue, &enemyValue}) {
            text->text = untouched;
        }
        const std::string zero = "0";
        for (WorldText* text : {&playerScore, &enemyScore, &levelScore}) {
            text->text = zero;
        }
        joystick.alpha = 0.8f;
        buttons.alpha = 0.6f;

        gui.HUDMainCanvas = hudCanvas;
        gui.HUD = hudRoot;
        gui.HealthBars = {scoreBar, enemyBar, hiddenBar};
        gui.PauseScreen = pauseScreen;
        gui.DeathScreen = deathScreen;
        gui.Buttons = buttons;
        gui.Joystick = joystick;
        gui.PointsText = points;
        gui.LevelText = level;
        gui.LevelTxtFrom = levelFrom;
        gui.LevelTxtTo = levelTo;
        gui.coinsValue = coins;
        gui.CanvasStartScreen = startScreen;
        gui.CanvasWonScreen = wonScreen;
        gui.CanvasLevelScreen = levelScreen;
        gui.CanvasBossFight = bossScreen;
        gui.LevelTxt = levelIndex;
        gui.EnemyScore = enemyScore;
        gui.PlayerScore = playerScore;
        gui.LevelScore = levelScore;
    }

    // Creation and activation: Awake, then the subscriptions.
    GUIManager& Wake() {
        guiEntity.SetActive(true);
        return gui;
    }
    // Woken, its Start run and Start's hiding fades over: the HUD as a level shows it.
    GUIManager& Begin() {
        Wake();
        // Start runs in the first frame and its fades take fadeOutTime from there.
        StepFrames(1);
        StepSeconds(gui.fadeOutTime);
        return gui;
    }

    [[nodiscard]] bool Navigation() const { return navigation.sendNavigationEvents; }
    [[nodiscard]] static bool CanvasOn(const Entity& screen) {
        return screen.GetComponent<Canvas>()->IsEnabled();
    }
    [[nodiscard]] static float Alpha(const Entity& screen) { return screen.GetComponent<FadeGroup>()->alpha; }

    // What the texts show before the manager writes to them.
    static constexpr const char* UNTOUCHED = "-";

    EventSystem& navigation = world.CreateEntity("EventSystem").AddComponent<EventSystem>();

    Entity& hudRoot = world.CreateEntity("HUD");
    Canvas& hudCanvas = hudRoot.AddComponent<Canvas>();
    FadeGroup& hudGroup = hudRoot.AddComponent<FadeGroup>();
    Text& points = hudRoot.CreateChild("Points").AddComponent<Text>();
    Text& level = hudRoot.CreateChild("Level").AddComponent<Text>();
    Text& levelFrom = hudRoot.CreateChild("LevelFrom").AddComponent<Text>();
    Text& levelTo = hudRoot.CreateChild("LevelTo").AddComponent<Text>();
    Text& coins = hudRoot.CreateChild("Coins").AddComponent<Text>();
    Text& levelIndex = hudRoot.CreateChild("LevelIndex").AddComponent<Text>();
    FadeGroup& joystick = hudRoot.CreateChild("Joystick").AddComponent<FadeGroup>();
    FadeGroup& buttons = hudRoot.CreateChild("Buttons").AddComponent<FadeGroup>();

    Entity& scoreBarEntity = hudRoot.CreateChild("ScoreBar");
    ProgressBar& scoreBar = scoreBarEntity.AddComponent<ProgressBar>();
    // Deeper than a direct child: the value text is found anywhere below its bar.
    Text& scoreValue = scoreBarEntity.CreateChild("Frame").CreateChild("Value").AddComponent<Text>();
    Entity& enemyBarEntity = hudRoot.CreateChild("EnemyBar");
    ProgressBar& enemyBar = enemyBarEntity.AddComponent<ProgressBar>();
    Text& enemyValue = enemyBarEntity.CreateChild("Value").AddComponent<Text>();
    Entity& hiddenBarEntity = hudRoot.CreateChild("HiddenBar");
    ProgressBar& hiddenBar = hiddenBarEntity.AddComponent<ProgressBar>();

    // Screens that fade (a group), one whose canvas switches (death), and ones that switch
    // their entity (start with a canvas, boss without, pause).
    Entity& wonScreen = Screen("Won", true);
    Entity& levelScreen = Screen("LevelScreen", true);
    Entity& deathScreen = Screen("Death", false);
    Entity& startScreen = Screen("Start", false);
    Entity& bossScreen = world.CreateEntity("Boss");
    Entity& pauseScreen = world.CreateEntity("Pause");

    WorldText& playerScore = world.CreateEntity("PlayerScore").AddComponent<WorldText>();
    WorldText& enemyScore = world.CreateEntity("EnemyScore").AddComponent<WorldText>();
    WorldText& levelScore = world.CreateEntity("LevelScore").AddComponent<WorldText>();

    Entity& guiEntity = Asleep(world.CreateEntity("GUI"));
    GUIManager& gui = guiEntity.AddComponent<GUIManager>();

private:
    static Entity& Asleep(Entity& entity) {
        entity.SetActive(false);
        return entity;
    }
    Entity& Screen(const char* name, bool fades) {
        Entity& screen = world.CreateEntity(name);
        screen.AddComponent<Canvas>();
        if (fades) {
            screen.AddComponent<FadeGroup>();
        }
        return screen;
    }
};

} // namespace sky::ui::test
