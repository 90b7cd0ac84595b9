// Buttons: a click runs the scene's action list by operation name; a tap finds the topmost
// button under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

class Menu : public Component {
public:
    std::vector<std::string> calls;

    void SetStartLevel(int level) { calls.push_back("level " + std::to_string(level)); }
    void HideStartMenu() { calls.push_back("hide start"); }

    static void Describe(TypeInfo<Menu>& t) {
        t.Operation("SetStartLevel", &Menu::SetStartLevel);
        t.Operation("HideStartMenu", &Menu::HideStartMenu);
    }
};

ActionArgument IntArgument(int value) {
    ActionArgument argument;
    argument.kind = ArgumentKind::Int;
    argument.intValue = value;
    return argument;
}

ActionArgument BoolArgument(bool value) {
    ActionArgument argument;
    argument.kind = ArgumentKind::Bool;
    argument.boolValue = value;
    return argument;
}

class Buttons : public TestWorld {
protected:
    // A button of the given size centred at a reference-pixel offset from the canvas centre,
    // whose click calls HideStartMenu on `menu`.
    Button& AddButton(Entity& parent, const char* name, glm::vec2 position, glm::vec2 size) {
        Entity& entity = parent.CreateChild(name);
        auto& layout = entity.AddComponent<RectLayout>();
        layout.anchoredPosition = position;
        layout.sizeDelta = size;
        auto& button = entity.AddComponent<Button>();
        button.onClick.actions.push_back({menu, "HideStartMenu", {}});
        return button;
    }

    Menu& menu = world.CreateEntity("MenuController").AddComponent<Menu>();
    Entity& hud = world.CreateEntity("Canvas");
    Canvas& canvas = hud.AddComponent<Canvas>();
    Entity& startMenu = hud.CreateChild("StartMenu");
    UiSystem& ui = UiSystem::Of(world);
};

TEST_F(Buttons, AClickInvokesEachBoundOperationByNameWithItsArgument) {
    Button& play = AddButton(startMenu, "Play", {}, {200.0f, 80.0f});
    play.onClick.actions = {
        {menu, "SetStartLevel", IntArgument(7)},
        {startMenu, "SetActive", BoolArgument(false)},
    };
    EXPECT_TRUE(play.Click());
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"level 7"}));
    EXPECT_FALSE(startMenu.IsActiveSelf());

    // Now inside an inactive screen: clicks do nothing.
    EXPECT_FALSE(play.Click());
    startMenu.SetActive(true);
    play.interactable = false;
    EXPECT_FALSE(play.Click());
    EXPECT_EQ(menu.calls.size(), 1u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(Buttons, ATapClicksTheTopmostShownButtonUnderIt) {
    // Two buttons over the screen centre: the later sibling is drawn on top.
    Button& under = AddButton(startMenu, "Under", {}, {300.0f, 300.0f});
    Button& over = AddButton(startMenu, "Over", {}, {100.0f, 100.0f});
    const glm::vec2 centre{360.0f, 640.0f};
    const glm::vec2 offCentre{360.0f, 760.0f};

    EXPECT_EQ(ui.FindButtonAt(centre), &over);
    EXPECT_EQ(ui.FindButtonAt(offCentre), &under);
    EXPECT_EQ(ui.FindButtonAt({10.0f, 10.0f}), nullptr);

    over.interactable = false;
    EXPECT_EQ(ui.FindButtonAt(centre), &under) << "a button that is off lets the tap through";
    over.interactable = true;

    // A canvas with a higher sorting order is on top, whatever the order they went live in.
    Entity& popup = world.CreateEntity("Popup");
    popup.AddComponent<Canvas>().sortingOrder = 5;
    Button& ok = AddButton(popup, "Ok", {}, {50.0f, 50.0f});
    canvas.sortingOrder = 10;
    EXPECT_EQ(ui.FindButtonAt(centre), &over);
    canvas.sortingOrder = 0;
    EXPECT_EQ(ui.FindButtonAt(centre), &ok);

    // A screen faded out completely, or a canvas switched off, catches no taps.
    popup.AddComponent<FadeGroup>().alpha = 0.0f;
    EXPECT_EQ(ui.FindButtonAt(centre), &over);
    canvas.SetEnabled(false);
    EXPECT_EQ(ui.FindButtonAt(centre), nullptr);
    canvas.SetEnabled(true);

    EXPECT_TRUE(ui.Click(offCentre));
    EXPECT_FALSE(ui.Click({10.0f, 10.0f}));
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"hide start"}));
}

TEST_F(Buttons, TapsFollowTheScreenSize) {
    Button& corner = AddButton(startMenu, "Corner", {-310.0f, 590.0f}, {100.0f, 100.0f});
    // Reference pixels (0..100, 1180..1280): the top-left corner at any scale.
    EXPECT_EQ(ui.FindButtonAt({50.0f, 1230.0f}), &corner);
    RenderSystem::Of(world).GetScreen().SetSize(1440, 2560, FullScreenMode::FullScreenWindow);
    EXPECT_EQ(ui.FindButtonAt({50.0f, 1230.0f}), nullptr);
    EXPECT_EQ(ui.FindButtonAt({100.0f, 2460.0f}), &corner);
}

} // namespace
} // namespace sky::platform
