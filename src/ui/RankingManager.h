// RankingManager: the ranking board of the HUD. It orders the throwers (the entities carrying a
// Character) by how far along +z they stand, writes their name labels into its rows with the
// player's row highlighted, and names the leader with "CROWN" for the crowns over their heads.
// It ranks one frame after every "SectionStart", "CHECKPOS" and "LASTHOLE". Depends on the
// kit's Character, the name label, the interface texts and images, and the event names.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace sky::platform {
class Character;
class Text;
} // namespace sky::platform

namespace sky::ui {

class RankingManager final : public platform::Component {
public:
    // The player's row: yellow letters (255, 235, 4) on green.
    static constexpr platform::Color PlayerTextColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr platform::Color PlayerBackColor{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr platform::Color OpponentTextColor{1.0f, 1.0f, 1.0f, 1.0f};

    /* SETTINGS */
    // The rows, rank 1 first. Each row text's parent carries an Image, the row's background.
    std::vector<platform::Ref<platform::Text>> txtRanks;
    // Background of the opponents' rows.
    platform::Color RankBackColor{0.1f, 0.15f, 0.25f, 0.6f};

    /* STATE */
    // Every thrower active when the board started, in scene order; later ones are never ranked.
    std::vector<platform::Ref<platform::Character>> AllOponents;
    // Throwers by entity name, in the order first recorded; an entry is replaced, never removed.
    std::vector<std::pair<std::string, platform::Ref<platform::Character>>> players;

    /* OPERATIONS */
    // Records `player` under its entity name, orders every recorded thrower and rewrites the
    // rows; the leader's "CROWN" goes out as row 1 is written.
    void SetRank(platform::Character& player);

    /* LIFECYCLE */
    // Hears the three events that start a ranking check while active.
    void OnEnable() override;
    // Finds the active throwers.
    void Start() override;

    static void Describe(platform::TypeInfo<RankingManager>& t);

private:
    void OnRankingEvent();
    // One frame later, so the positions include the move of the frame the event came in.
    platform::Routine RankingCheck();
    void WriteRow(std::size_t row, const platform::Character& player) const;

    // The order of `players` for one pass: indices into it, reused between passes.
    std::vector<std::size_t> order_;
};

} // namespace sky::ui
