// The game's entity tags: every tag the game's code compares, with who carries it and what it
// decides. Tags are byte-exact and case-sensitive; use these, never literals. The content test
// checks both ways that these and the tags in content/ agree.
#pragma once

#include <array>
#include <string_view>

namespace sky::flow::GameTags {

// The player's thrower; the goal zones play their player feedback for it.
inline constexpr std::string_view Player = "Player";
// Every thrown weapon (and only those): the goal zones count what carries it.
inline constexpr std::string_view Weapon = "Weapon";
// A section's walkable pieces: tinted with the level's colours; a weapon hitting one sparks.
inline constexpr std::string_view Ground = "Ground";
// Knocks a weapon back to its thrower; a hit sparks.
inline constexpr std::string_view Obstacle = "Obstacle";
// Turns a weapon back unless the fever weapon is ready.
inline constexpr std::string_view Shield = "Shield";
// A ragdoll enemy's bones: a hit knocks them down.
inline constexpr std::string_view RagDoll = "RagDoll";
// A target that scores for whoever hits it.
inline constexpr std::string_view Enemy = "Enemy";
// The castle: a weapon in it is pulled back hidden.
inline constexpr std::string_view InCastle = "INCASTLE";
// Where a running thrower jumps to the next section.
inline constexpr std::string_view Jump = "Jump";
// A bomb: scores on a hit, and the scoring zones count only these.
inline constexpr std::string_view Bomb = "Bomb";
// What the aim aids single out: the laser sight turns red over it (and over a bomb).
inline constexpr std::string_view Target = "Target";
// A boss and what it holds: explosives under it outlive the clearing of a level.
inline constexpr std::string_view Boss = "Boss";
// The edge of the level: a weapon there switches to the castle camera.
inline constexpr std::string_view LevelBounds = "LevelBounds";

// Every tag above, for tests and tools.
inline constexpr std::array All{Player,   Weapon, Ground, Obstacle, Shield, RagDoll,    Enemy,
                                InCastle, Jump,   Bomb,   Target,   Boss,   LevelBounds};

// Tags the code already handles that no template or scene carries yet: they wait for their
// templates (the level's bounds). The content test fails once one appears in content/, so that
// it is struck off here.
inline constexpr std::array AwaitingContent{LevelBounds};

} // namespace sky::flow::GameTags
