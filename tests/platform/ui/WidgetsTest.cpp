// Sliders, images, text input and the registry entries scenes use to build them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Writes down the callbacks in the order they arrive. The field's text is read during the call, so
// an entry shows what the field held when it reported, not what it holds at the end of the test.
class Editor : public Component {
public:
    std::vector<std::string> calls;
    // Must be set before the first callback, because both operations read through it.
    Ref<InputField> field;

    void Changed() { calls.push_back("changed " + field->GetText()); }
    void Ended() { calls.push_back("ended " + field->GetText()); }

    // The names given here are the ones the actions look up, so they must match the strings the
    // fixture binds.
    static void Describe(TypeInfo<Editor>& t) {
        t.Operation("Changed", &Editor::Changed);
        t.Operation("Ended", &Editor::Ended);
    }
};

class Widgets : public TestWorld {
protected:
    Entity& hud = world.CreateEntity("HUD");
    Canvas& canvas = hud.AddComponent<Canvas>();
};

TEST_F(Widgets, ASliderKeepsItsValueInRangeAndDrivesItsFill) {
    Entity& bar = hud.CreateChild("LevelProgress");
    auto& slider = bar.AddComponent<Slider>();
    auto& fill = bar.CreateChild("Fill").AddComponent<Image>();
    slider.fillImage = fill;

    // The maximum is set first because setting a value clamps it to the range of that moment.
    slider.SetMaxValue(10.0f);
    slider.SetValue(0.0f);
    for (int i = 0; i < 3; ++i) {
        slider.SetValue(slider.GetValue() + 1.0f);
    }
    EXPECT_FLOAT_EQ(slider.GetValue(), 3.0f);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 0.3f);

    // The fill is the value over the range, so 7 gives 0.7, and 12 is cut to 10 and gives 1. The
    // last row leaves the value at 10, which the shrinking range below then has to pull down.
    const struct {
        float set;
        float value;
    } rows[] = {{7.0f, 7.0f}, {12.0f, 10.0f}, {-4.0f, 0.0f}, {10.0f, 10.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.set);
        slider.SetValue(row.set);
        EXPECT_FLOAT_EQ(slider.GetValue(), row.value);
        EXPECT_FLOAT_EQ(fill.GetFillAmount(), row.value / 10.0f);
    }

    // Shrinking the range pulls the value in with it; an empty range reads 0 along it.
    slider.SetMaxValue(5.0f);
    EXPECT_FLOAT_EQ(slider.GetValue(), 5.0f);
    // Minimum and maximum are now both 5, so the usual division by the range would be by zero; 0
    // is the defined answer.
    slider.SetMinValue(5.0f);
    EXPECT_FLOAT_EQ(slider.GetNormalizedValue(), 0.0f);
}

TEST_F(Widgets, ASliderFromAFileIsBroughtIntoRangeWhenItWakes) {
    // The template keeps the raw values written below. Those writes go straight to the fields and
    // skip the setters, so a value of 9 with a maximum of 5 stands until a copy wakes in the
    // world.
    std::unique_ptr<Entity> bossBar = Entity::CreateTemplate("BossBar");
    auto& original = bossBar->AddComponent<Slider>();
    // What a scene file does: write the described fields as they stand in the file.
    const TypeDescriptor& type = original.GetType();
    *static_cast<float*>(type.FindField("maxValue")->In(original)) = 5.0f;
    *static_cast<float*>(type.FindField("value")->In(original)) = 9.0f;
    auto& fill = bossBar->CreateChild("Fill").AddComponent<Image>();
    original.fillImage = fill;

    Entity& copy = world.Instantiate(*bossBar);
    auto& slider = *copy.GetComponent<Slider>();
    // Waking cuts 9 to the maximum of 5 and also updates the fill, 5 / 5 = 1, with no setter
    // called by the test.
    EXPECT_FLOAT_EQ(slider.GetValue(), 5.0f);
    // The reference was set to the template's child; cloning has to redirect it to the matching
    // child of the copy.
    EXPECT_EQ(slider.fillImage.Get(), copy.GetChild(0).GetComponent<Image>())
        << "the clone drives its own fill";
    EXPECT_FLOAT_EQ(slider.fillImage->GetFillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(fill.GetFillAmount(), 1.0f) << "the template was left as it was";
}

TEST_F(Widgets, AnImageFillStaysWithinZeroAndOne) {
    auto& loading = hud.CreateChild("Loading").AddComponent<Image>();
    // The first element names std::pair so that the list has a type; the other braces convert to
    // it.
    for (const auto& [set, read] : {std::pair{0.42f, 0.42f}, {1.5f, 1.0f}, {-0.5f, 0.0f}}) {
        loading.SetFillAmount(set);
        EXPECT_FLOAT_EQ(loading.GetFillAmount(), read) << set;
    }
}

// Wires an input field to a text that shows it and to an editor that records its reports. The
// field and the editor sit on the panel and the text below it, so switching the panel off affects
// all three.
class NameInput : public Widgets {
protected:
    NameInput() {
        editor.field = field;
        field.textComponent = shown;
        field.onValueChanged.actions.push_back({editor, "Changed", {}});
        field.onEndEdit.actions.push_back({editor, "Ended", {}});
    }

    Entity& panel = hud.CreateChild("NamePanel");
    InputField& field = panel.AddComponent<InputField>();
    Text& shown = panel.CreateChild("Text").AddComponent<Text>();
    Editor& editor = panel.AddComponent<Editor>();
};

TEST_F(NameInput, TypingRespectsTheCharacterLimitAndReportsEachChange) {
    field.characterLimit = 4;
    // The limit cuts the text to its first four letters instead of refusing it.
    field.SetText("Player");
    EXPECT_EQ(field.GetText(), "Play");
    EXPECT_EQ(shown.text, "Play");

    field.SetText("Zo");
    // Two letters are there already, so two of the three fit and the last is dropped. The whole
    // call reports one change, not one for each letter.
    field.Type("\xC3\xAB\xC3\xA9!"); // "ëé!": two letters of two bytes each, then one more
    EXPECT_EQ(field.GetText(), "Zo\xC3\xAB\xC3\xA9") << "the limit counts letters, not bytes";
    // The field is full, so this adds nothing, and the list below has no entry for it.
    field.Type("x");
    field.Backspace();
    EXPECT_EQ(field.GetText(), "Zo\xC3\xAB") << "a backspace removes a whole letter";
    field.EndEdit();

    EXPECT_EQ(editor.calls,
              (std::vector<std::string>{"changed Play", "changed Zo", "changed Zo\xC3\xAB\xC3\xA9",
                                        "changed Zo\xC3\xAB", "ended Zo\xC3\xAB"}));
}

TEST_F(NameInput, AFieldThatIsOffTakesNoTypingButTheGameMayStillSetIt) {
    field.interactable = false;
    field.Type("Ada");
    field.Backspace();
    EXPECT_EQ(field.GetText(), "");
    field.SetText("Ada");
    EXPECT_EQ(field.GetText(), "Ada");
    field.SetText("Ada");
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"changed Ada"}))
        << "setting the same text is no change";

    // With the panel off, ending the edit reports nothing, so the count stays at 1.
    panel.SetActive(false);
    field.EndEdit();
    EXPECT_EQ(editor.calls.size(), 1u);
    // The empty name is a name like any other.
    field.SetText("");
    // The shown text follows even though the field is not interactable and its panel is off.
    EXPECT_EQ(shown.text, "");
}

TEST_F(NameInput, WhileEditingTheShownTextEndsInACaretThatBlinksAndLeavesWithTheEdit) {
    field.SetText("Ada");
    // Stepping gives a caret the chance to appear, so the check shows that it waits for the edit
    // to start.
    world.Step();
    EXPECT_EQ(shown.text, "Ada") << "no caret before editing";
    field.ActivateInputField();
    world.Step();
    EXPECT_EQ(shown.text, "Ada|");
    // No step follows, so typing itself must rewrite the shown text, caret included.
    field.Type("m");
    EXPECT_EQ(shown.text, "Adam|") << "typing keeps the caret at the end";
    EXPECT_EQ(field.GetText(), "Adam") << "the caret is only shown, never part of the name";
    for (int i = 0; i < 30; ++i) {
        world.Step();
    }
    EXPECT_EQ(shown.text, "Adam ") << "half a second later the caret is off, its place kept";
    field.EndEdit();
    EXPECT_EQ(shown.text, "Adam");
    EXPECT_EQ(editor.calls.back(), "ended Adam");
    // The last edit ended with the caret in its off phase; the new one starts the blink afresh
    // rather than carrying on from there.
    field.ActivateInputField();
    world.Step();
    EXPECT_EQ(shown.text, "Adam|") << "a new edit starts with the caret on";
    // The edit is still open here, and the caret must go at once, without a step or an end of
    // editing.
    panel.SetActive(false);
    EXPECT_EQ(shown.text, "Adam") << "a field switched off shows no caret";
}

TEST_F(Widgets, InterfaceComponentsAreFoundByNameAndWorldTextsAreListed) {
    // Must come before the lookups, which read the global registry by name.
    RegisterUiTypes();
    for (const char* name : {"Canvas", "FadeGroup", "RectLayout", "Text", "WorldText", "Image", "Slider",
                             "InputField", "Button", "EventSystem"}) {
        EXPECT_NE(TypeRegistry::Global().Find(name), nullptr) << name;
    }
    const TypeDescriptor& button = *TypeRegistry::Global().Find("Button");
    // A record is a field with described parts of its own, which is what a list of actions needs,
    // unlike a plain number or string.
    EXPECT_EQ(button.FindField("onClick")->type->kind, FieldKind::Record);
    EXPECT_NE(TypeRegistry::Global().Find("InputField")->FindField("characterLimit"), nullptr);

    Entity& thrower = world.CreateEntity("Enemy1");
    auto& label = thrower.CreateChild("Name").AddComponent<WorldText>();
    label.text = "Coan";
    UiSystem& ui = UiSystem::Of(world);
    EXPECT_EQ(ui.WorldTexts().Size(), 1u);
    // Only the parent is switched off, yet the label leaves the list at once, with no step
    // between.
    thrower.SetActive(false);
    EXPECT_EQ(ui.WorldTexts().Size(), 0u);

    auto& events = world.CreateEntity("EventSystem").AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::Instance(), &events);
    EXPECT_TRUE(events.sendNavigationEvents);
}

} // namespace
} // namespace sky::platform
