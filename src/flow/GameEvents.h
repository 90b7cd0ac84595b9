// The game's event names: every GameEvent::EventName the game raises or listens for, with what
// its EventValue carries. Names are byte-exact and case-sensitive; use these, never literals.
#pragma once

#include <array>
#include <string_view>

namespace sky::flow::GameEvents {

// A section begins; value "RESTART" when it is being replayed, else empty.
inline constexpr std::string_view SectionStart = "SectionStart";
// The player cleared the current section; no value.
inline constexpr std::string_view SectionCompleted = "SectionCompleted";
// The run has ended; no value.
inline constexpr std::string_view GameOver = "GameOver";
// A thrower finished its section; value: the thrower's entity name.
inline constexpr std::string_view SECTIONDONE = "SECTIONDONE";
// A thrower reached the last hole of its section; value: the thrower's entity name.
inline constexpr std::string_view LASTHOLE = "LASTHOLE";
// A thrown weapon has come to rest and positions should be checked again; no value.
inline constexpr std::string_view CHECKPOS = "CHECKPOS";
// The player scored a point; no value.
inline constexpr std::string_view PointUser = "PointUser";
// The player scored a three-point throw; no value.
inline constexpr std::string_view PointUser3 = "3PointUser";
// The opponent scored a point; no value.
inline constexpr std::string_view PointEnemy = "PointEnemy";
// The fever meter changed and its display should refresh; no value.
inline constexpr std::string_view FEVERUPDATE = "FEVERUPDATE";
// The camera goes back to its resting view; no value.
inline constexpr std::string_view RESETCAM = "RESETCAM";
// The boss's score changed; no value.
inline constexpr std::string_view BossScore = "BossScore";
// The boss fight begins; no value.
inline constexpr std::string_view BOSSFIGHT = "BOSSFIGHT";
// The crown moves to the thrower in the lead; value: the leading thrower's entity name.
inline constexpr std::string_view CROWN = "CROWN";
// A new section has been built and placed; no value.
inline constexpr std::string_view SectionCreated = "SectionCreated";
// The camera switches to the castle view; no value.
inline constexpr std::string_view CASTLECAM = "CASTLECAM";
// A throw missed; value: the thrower's entity name when a miss zone raised it, else empty.
inline constexpr std::string_view MissedKnife = "MissedKnife";

// Values carried by the events above.
inline constexpr std::string_view RESTART = "RESTART";   // SectionStart: the section is replayed
inline constexpr std::string_view PlayerName = "Player"; // the player's thrower entity name

// Every event name above, for tests and tools (values are not event names and are not listed).
inline constexpr std::array All{
    SectionStart,   SectionCompleted, GameOver,    SECTIONDONE, LASTHOLE,  CHECKPOS,  PointUser,
    PointUser3,     PointEnemy,       FEVERUPDATE, RESETCAM,    BossScore, BOSSFIGHT, CROWN,
    SectionCreated, CASTLECAM,        MissedKnife,
};

} // namespace sky::flow::GameEvents
