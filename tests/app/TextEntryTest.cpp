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

#include "platform/backend/SessionRecord.h"
#include "platform/backend/SessionRecorder.h"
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

// The event starts zeroed and the copy stops one byte short of the array, so the text keeps its
// closing zero. Longer text would be cut there without a word.
SDL_Event Typed(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

// Sets the keycode and leaves the scancode at zero. A key press carries no characters: those come
// only from Typed.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return event;
}

class TextEntry : public testing::TestWorld {
protected:
    // Both sets of types are registered before the template that uses them is loaded. The editor
    // hangs under the canvas, and one frame is stepped before a test begins. ASSERT macros cannot
    // be used in a constructor, so a failed load is reported but does not stop here.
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
        // The EXPECT above reports a missing child but goes on, so this return keeps the null
        // pointer from being used and lets the caller's ASSERT_TRUE end the test.
        if (target == nullptr) {
            return false;
        }
        const Rect rect = ComputeScreenRect(target->GetEntity(), ui.GetScreenSize());
        return ui.Click(rect.Min() + rect.Size() * 0.5f);
    }

    // True means the text entry took the event, false that it is left for the game. With no
    // recorder the event is handled but not recorded.
    bool Hand(const SDL_Event& event, SessionRecorder* recorder = nullptr) {
        return HandleTextEntry(event, world, recorder);
    }

    // Three steps up from this source file (tests/app, tests, then the root) lead to the content
    // folder, so moving the file to another depth breaks the path.
    ContentLibrary library{std::make_unique<DirectoryContent>(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")};
    // These three point at objects the world holds; the fixture does not own them.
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
    // Six presses for the six letters of "Player": the first is a fresh press and the other five
    // are marked as repeats, which must delete as well.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Hand(Key(SDLK_BACKSPACE, i > 0 ? 1 : 0))) << "a held Backspace repeats";
    }
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(Hand(Typed("Zo")));
    EXPECT_TRUE(Hand(Typed("\xC3\xAB"))); // ë, one character in two bytes
    EXPECT_TRUE(Hand(Typed("x")));
    EXPECT_TRUE(Hand(Key(SDLK_BACKSPACE)));
    // The Backspace took back only the x, and both bytes of the letter before it are still there.
    EXPECT_EQ(field->GetText(), "Zo\xC3\xAB");
    // The press is taken without adding an "a" to the text, so it neither types twice nor reaches
    // the game.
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
    // The typed character went after the text already in the field, and the tap on Ok stored it
    // without an Enter.
    EXPECT_EQ(world.GetSettings().GetString("CurPlayer"), "Player!");
}

TEST_F(TextEntry, AFieldSwitchedOffStopsTakingCharacters) {
    ASSERT_TRUE(Tap("Field"));
    // No frame is stepped after this, so the very next event must already find no field to type
    // into.
    editor->SetActive(false);
    EXPECT_FALSE(Hand(Typed("x")));
    EXPECT_EQ(UiSystem::Of(world).GetEditedField(), nullptr);
}

TEST_F(TextEntry, ARecordedSessionKeepsWhatWasTypedForTheNextFrame) {
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "typing-session.jsonl";
    SessionHeader header;
    header.scene = "scenes/Name.json";
    header.sceneFingerprint = "f";
    std::string error;
    {
        const std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Open(file, header, error);
        ASSERT_NE(recorder, nullptr) << error;
        // Typed before the field is tapped, so it must leave no edit in the file.
        Hand(Typed("x"), recorder.get());
        ASSERT_TRUE(Tap("Field"));
        // Events handed over between frames belong to the frame that comes next. If the tap falls
        // at frame 1, this edit is recorded at frame 2. After two steps the count is 3, so the
        // Backspace and the Enter below are recorded at frame 4.
        Hand(Typed("s"), recorder.get());
        StepFrames(2);
        Hand(Key(SDLK_BACKSPACE), recorder.get());
        Hand(Key(SDLK_a), recorder.get());
        Hand(Key(SDLK_RETURN), recorder.get());
        // Ends at the last frame stepped, one before the frame of the last two edits. The closing
        // brace then destroys the recorder before the file is read.
        recorder->End(world.GetTime().FrameCount());
    }
    SessionRecord record;
    ASSERT_TRUE(ReadSessionRecord(file, header.scene, header.sceneFingerprint, record, error)) << error;
    // The count has moved on by the two frames stepped since the tap, so taking them off gives the
    // frame of the tap.
    const std::int64_t tapped = world.GetTime().FrameCount() - 2;
    ASSERT_EQ(record.textEdits.size(), 3U)
        << "only what reached the field; a letter's key press is not an edit";
    EXPECT_EQ(record.textEdits[0].frame, tapped + 1);
    EXPECT_TRUE(record.textEdits[0].edit == (TextEdit{TextEditKind::Typed, "s"}));
    EXPECT_EQ(record.textEdits[1].frame, tapped + 3);
    EXPECT_EQ(record.textEdits[1].edit.kind, TextEditKind::Backspace);
    EXPECT_EQ(record.textEdits[2].edit.kind, TextEditKind::EndEdit);
    // The session was ended at tapped + 2, yet its length reaches the frame of the last edits, so
    // a replay has a frame in which to apply them.
    EXPECT_EQ(record.frames, tapped + 3) << "the typing handed over as the window closed is not cut off";
}

} // namespace
} // namespace sky::platform
