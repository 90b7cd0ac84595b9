// Typing a name with the keyboard: the game's name editor (content/templates/NameEditor.json) on
// a canvas, its field tapped, then SDL's text input events as the window loop hands them on:
// characters, Backspace, Enter, which stores the name. Without a field being edited the window's
// keys go on to the game as before.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL.h>

#include "platform/backend/window/SdlTextEntry.h"
#include "platform/core/Entity.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"
#include "ui/NameChange.h"
#include "ui/PresentationTypes.h"

namespace sky::platform {
namespace {

SDL_Event Typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

class TextEntry : public testing::TestWorld {
protected:
    TextEntry() {
        RegisterEngineTypes();
        ui::RegisterPresentationTypes();
        Entity& canvas = world.CreateEntity("Start");
        canvas.AddComponent<Canvas>();
        const TemplateLoad load = library.LoadTemplate("templates/NameEditor.json");
        EXPECT_TRUE(load.problems.Empty()) << load.problems.Text();
        editor = &world.Instantiate(*load.root, &canvas.GetTransform());
        field = editor->GetComponentInChildren<InputField>();
        shown = editor->GetComponent<ui::NameChange>()->UserName.Get();
        StepFrames(1);
    }

    // Taps the middle of the named child of the editor.
    bool Tap(const char* child) {
        UiSystem& ui = UiSystem::Of(world);
        const Transform* target = editor->GetTransform().Find(child);
        EXPECT_NE(target, nullptr) << child;
        if (target == nullptr) {
            return false;
        }
        const Rect rect = ComputeScreenRect(target->GetEntity(), ui.GetScreenSize());
        return ui.Click(rect.Min() + rect.Size() * 0.5f);
    }

    bool Hand(const SDL_Event& event) { return HandleTextEntry(event, world); }

    ContentLibrary library{std::make_unique<DirectoryContent>(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")};
    Entity* editor = nullptr;
    InputField* field = nullptr;
    Text* shown = nullptr;
};

TEST_F(TextEntry, TypingIntoTheTappedFieldAndPressingEnterStoresTheName) {
    ASSERT_NE(field, nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(field->GetText(), "Player");
    EXPECT_FALSE(Hand(Typed("x"))) << "no field is being edited yet";
    EXPECT_EQ(field->GetText(), "Player");

    ASSERT_TRUE(Tap("Field"));
    EXPECT_TRUE(field->IsEditing());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Hand(Key(SDLK_BACKSPACE, i > 0 ? 1 : 0))) << "a held Backspace repeats";
    }
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(Hand(Typed("Zo")));
    EXPECT_TRUE(Hand(Typed("\xC3\xAB"))); // ë, one character in two bytes
    EXPECT_TRUE(Hand(Typed("x")));
    EXPECT_TRUE(Hand(Key(SDLK_BACKSPACE)));
    EXPECT_EQ(field->GetText(), "Zo\xC3\xAB");
    EXPECT_TRUE(Hand(Key(SDLK_a))) << "a letter's key press is the field's while typing";
    EXPECT_FALSE(world.GetSettings().HasKey("CurPlayer")) << "nothing is stored before Enter";

    EXPECT_TRUE(Hand(Key(SDLK_RETURN)));
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(shown->text, "Zo\xC3\xAB");
    EXPECT_EQ(world.GetSettings().GetString("CurPlayer"), "Zo\xC3\xAB");
    EXPECT_FALSE(Hand(Typed("y"))) << "after Enter the keys are the game's again";
    EXPECT_FALSE(Hand(Key(SDLK_BACKSPACE)));
}

TEST_F(TextEntry, TheOkButtonStoresTheNameAndEndsTheEdit) {
    ASSERT_TRUE(Tap("Field"));
    Hand(Typed("!"));
    ASSERT_TRUE(Tap("Ok"));
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(world.GetSettings().GetString("CurPlayer"), "Player!");
}

TEST_F(TextEntry, AFieldSwitchedOffStopsTakingCharacters) {
    ASSERT_TRUE(Tap("Field"));
    editor->SetActive(false);
    EXPECT_FALSE(Hand(Typed("x")));
    EXPECT_EQ(UiSystem::Of(world).GetEditedField(), nullptr);
}

} // namespace
} // namespace sky::platform
