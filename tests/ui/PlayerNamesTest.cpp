// Names: the generator's syllables, lengths, weights and capitals; the labels over the throwers
// (random, kept, or the stored player name); and the name editor with the stored "CurPlayer".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "flow/GameEvents.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/events/GameEvent.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "ui/NameChange.h"
#include "ui/PlayerUIMgr.h"
#include "ui/RandomNameGenerator.h"

namespace sky::ui {
namespace {

using namespace platform;
using Names = RandomNameGenerator;

// Every name two first-name syllables can make, with how many of the 17 x 17 draws make it.
std::map<std::string, int> EveryFirstName() {
    // The map starts each new name at zero, so syllables listed twice add up: "an" twice over
    // makes "Anan" from at least 2 x 2 = 4 draws. That is why the map can hold fewer names than
    // there are draws.
    std::map<std::string, int> names;
    for (std::string_view a : Names::firstNameSyllables) {
        for (std::string_view b : Names::firstNameSyllables) {
            ++names[Names::Capitalise(std::string(a) + std::string(b))];
        }
    }
    return names;
}

// Whether `text` is one or more of `syllables` joined, with its first letter made upper case.
bool JoinsSyllables(std::string_view text, const auto& syllables, int fewest, int most) {
    // The recursion ends when the text is used up or no syllable may follow. Each step takes one
    // off both limits, so with 2 and 3 an empty rest is accepted after two or three syllables, but
    // not after one, where `fewest` is still 1. Text left over when `most` reaches 0 is a failure.
    if (text.empty() || most == 0) {
        return text.empty() && fewest <= 0;
    }
    for (std::string_view syllable : syllables) {
        const std::string first = Names::Capitalise(std::string(syllable));
        // Both spellings are tried at each place, because a capital may also stand inside a name.
        // This helper therefore does not prove that the first letter is a capital; callers check
        // that with isupper.
        for (const std::string& form : {first, std::string(syllable)}) {
            // The first syllable that fits need not be the right one. When the rest cannot be
            // split, the recursion returns false and the loop goes on to the next syllable. The
            // starts_with test also keeps substr within the text.
            if (text.starts_with(form) &&
                JoinsSyllables(text.substr(form.size()), syllables, fewest - 1, most - 1)) {
                return true;
            }
        }
    }
    return false;
}

TEST(RandomNames, AFirstNameIsAlwaysTwoSyllablesOfFourToEightLettersDrawnWithTheirWeights) {
    // A fixed seed makes the run repeatable, so the shares measured below do not vary from one run
    // to the next.
    Random random(7);
    const std::map<std::string, int> possible = EveryFirstName();
    // 34000 draws give 34000 / 17 = 2000 for each place in the syllable list. A syllable listed
    // twice comes about 4000 times, and the tolerance of 0.01 allows 340 names either way, several
    // times the usual scatter of such a count.
    constexpr int Draws = 34000;
    std::map<std::string, int> drawn;
    // Starts above any length the generator can give, so the first name drawn replaces it.
    std::size_t shortest = 99;
    std::size_t longest = 0;
    for (int i = 0; i < Draws; ++i) {
        const std::string name = Names::CreateFirstName(random);
        ASSERT_TRUE(possible.contains(name)) << name;
        // The cast matters: isupper is undefined for negative values, which a plain char can hold.
        ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0]))) << name;
        shortest = std::min(shortest, name.size());
        longest = std::max(longest, name.size());
        ++drawn[name];
    }
    EXPECT_EQ(shortest, 4u) << "two of co, an, es";
    EXPECT_EQ(longest, 8u) << "two of rash, izen";
    // By first syllable: "an" and "lin" are listed twice, so each comes 2/17 of the time.
    auto startingWith = [&](std::string_view start) {
        int count = 0;
        // Counts by the start of the whole name, not by the syllable drawn. A row is therefore
        // valid only if no other syllable, or pair of syllables, begins with the same letters.
        for (const auto& [name, times] : drawn) {
            count += name.starts_with(start) ? times : 0;
        }
        return static_cast<double>(count) / Draws;
    };
    const struct {
        const char* start;
        double share;
    } rows[] = {
        {"An", 2.0 / 17}, {"Lin", 2.0 / 17}, {"Mel", 1.0 / 17}, {"Rash", 1.0 / 17}, {"Jay", 1.0 / 17}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.start);
        EXPECT_NEAR(startingWith(row.start), row.share, 0.01);
    }
}

TEST(RandomNames, CapitalisingChangesOnlyTheFirstCharacter) {
    const struct {
        // The rows cover a capital already in place, an inner capital that must survive, a plain
        // lower-case name, and the empty text, which has no first character to change and must
        // come back empty.
        const char* joined;
        const char* shown;
    } rows[] = {{"EvilBoss", "EvilBoss"}, {"zakWink", "ZakWink"}, {"malozak", "Malozak"}, {"", ""}};
    for (const auto& row : rows) {
        EXPECT_EQ(Names::Capitalise(row.joined), row.shown) << row.joined;
    }
}

TEST(RandomNames, AFullNameIsTwoOrThreeFirstSyllablesAndOneOrTwoLastOnesAndIsLogged) {
    Random random(3);
    std::set<std::string> lastNames;
    for (int i = 0; i < 400; ++i) {
        // A capture of its own for each round, so the checks for "First: " and "Last: " look at
        // the lines of this name and not at those of an earlier one.
        LogCapture log;
        const std::string name = Names::CreateNewName(random);
        const std::size_t space = name.find(' ');
        ASSERT_NE(space, std::string::npos) << name;
        const std::string first = name.substr(0, space);
        const std::string last = name.substr(space + 1);
        EXPECT_TRUE(JoinsSyllables(first, Names::firstNameSyllables, 2, 3)) << name;
        EXPECT_TRUE(JoinsSyllables(last, Names::lastNameSyllables, 1, 2)) << name;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(first[0])) &&
                    std::isupper(static_cast<unsigned char>(last[0])))
            << name;
        EXPECT_TRUE(log.Contains("First: " + first)) << name;
        EXPECT_TRUE(log.Contains("Last: " + last)) << name;
        // Gathered over all rounds, because only some last names have two syllables with a capital
        // on the second; no single name could be required to show it.
        lastNames.insert(last);
    }
    // "zak" then "Wink" shows as ZakWink: the second syllable's capital is kept.
    EXPECT_TRUE(std::any_of(lastNames.begin(), lastNames.end(), [](const std::string& last) {
        // Starts after the first letter, which is a capital in every last name and would make the
        // check pass without proving anything.
        return std::any_of(last.begin() + 1, last.end(),
                           [](unsigned char c) { return std::isupper(c) != 0; });
    })) << ::testing::PrintToString(lastNames);
}

class PlayerNames : public testing::TestWorld {
protected:
    // Sets up a thrower with its label but does not step a frame. The label's component acts at
    // its start, so the flags given here count only if the caller makes its labels first and steps
    // afterwards.
    PlayerUIMgr& Label(const char* text, bool random, bool stored = false) {
        Entity& thrower = world.CreateEntity("Thrower");
        WorldText& label = thrower.CreateChild("NameLabel").AddComponent<WorldText>();
        label.text = text;
        PlayerUIMgr& names = thrower.AddComponent<PlayerUIMgr>();
        names.NamePlayerTMP = label;
        names.SetRandomName = random;
        names.ShowStoredName = stored;
        return names;
    }

    // Plain pointers to components that belong to entities of the test's world; the struct owns
    // nothing and must not outlive that world.
    struct Editor {
        NameChange* names;
        Text* shown;
        InputField* field;
    };
    Editor MakeEditor() {
        Entity& entity = world.CreateEntity("NameEditor");
        Editor editor{&entity.AddComponent<NameChange>(), &entity.CreateChild("Shown").AddComponent<Text>(),
                      &entity.CreateChild("Field").AddComponent<InputField>()};
        editor.names->UserName = *editor.shown;
        editor.names->UserNameInput = *editor.field;
        // The label and the field are wired before this frame, in which the editor starts and
        // writes the stored name, or the default, into both.
        StepFrames(1);
        return editor;
    }
};

TEST_F(PlayerNames, ALabelDrawsANameAtStartOnlyWhenItIsSetToAndAStoredOneShowsThePlayersName) {
    const std::map<std::string, int> possible = EveryFirstName();
    PlayerUIMgr& opponent = Label("Thrower", true);
    PlayerUIMgr& kept = Label("Boss", false);
    PlayerUIMgr& player = Label("Thrower", false, true);
    StepFrames(1);
    EXPECT_TRUE(possible.contains(opponent.NamePlayerTMP->text)) << opponent.NamePlayerTMP->text;
    EXPECT_EQ(kept.NamePlayerTMP->text, "Boss");
    EXPECT_EQ(player.NamePlayerTMP->text, "Player") << "nothing stored yet";

    // The drawn name is kept to compare after the event: a second draw at SectionStart would
    // almost surely give another one, while the stored name is expected to be read again.
    const std::string drawn = opponent.NamePlayerTMP->text;
    world.GetSettings().SetString("CurPlayer", "Ada");
    RaiseGameEvent(world.Events(), flow::GameEvents::SectionStart, flow::GameEvents::RESTART);
    EXPECT_EQ(player.NamePlayerTMP->text, "Ada") << "a name stored meanwhile shows from the next level";
    EXPECT_EQ(opponent.NamePlayerTMP->text, drawn) << "names are drawn once, not per level";
    EXPECT_EQ(kept.NamePlayerTMP->text, "Boss");
}

TEST_F(PlayerNames, ALabelWithoutItsTextIsLeftAlone) {
    Entity& thrower = world.CreateEntity("Thrower");
    // The text reference stays unset while the stored name is asked for, so both the start and the
    // SectionStart event come to a label that has nowhere to write. An empty log shows that this
    // counts as a normal setup and not as a problem to report.
    thrower.AddComponent<PlayerUIMgr>().ShowStoredName = true;
    StepFrames(1);
    RaiseGameEvent(world.Events(), flow::GameEvents::SectionStart);
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
}

TEST_F(PlayerNames, TheEditorShowsPlayerOnAFirstStartAndStoresWhatIsTypedTheEmptyTextIncluded) {
    Editor editor = MakeEditor();
    EXPECT_EQ(editor.shown->text, "Player");
    EXPECT_EQ(editor.field->GetText(), "Player");
    EXPECT_FALSE(world.GetSettings().HasKey("CurPlayer")) << "showing the default stores nothing";

    // The first name holds a character of more than one byte and must come back unchanged. The
    // empty one must be last: it is what the second editor finds. HasKey is asserted apart from
    // the value, since a stored empty name and no name at all have to stay different; only the
    // latter shows "Player".
    const struct { const char* typed; } rows[] = {{"Zoë"}, {""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        editor.field->SetText(row.typed);
        editor.names->SetName();
        EXPECT_EQ(editor.shown->text, row.typed);
        ASSERT_TRUE(world.GetSettings().HasKey("CurPlayer"));
        EXPECT_EQ(world.GetSettings().GetString("CurPlayer"), row.typed);
    }

    // The next start shows the empty name, not "Player".
    Editor next = MakeEditor();
    EXPECT_EQ(next.shown->text, "");
    EXPECT_EQ(next.field->GetText(), "");
}

} // namespace
} // namespace sky::ui
