// LevelSectionSpawner: builds the current level from its design record whenever a level starts
// (sections from the object pool in a chain along +z, the castle and overview camera behind them,
// ground and water tinted), and keeps what the rest of the game reads of it. Reached as Instance();
// depends on the pool, SetColor, the game manager's CurLevelNum, the GUIManager's level goal and the world's
// Random.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "flow/GameEvents.h"
#include "flow/LevelData.h"
#include "flow/SearchPoolTag.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/events/EventListener.h"
#include "platform/events/GameEvent.h"
#include "platform/events/LevelEvent.h"

namespace sky::flow {

class ObjectPooler;
class SetColor;

class LevelSectionSpawner : public platform::SingleInstance<LevelSectionSpawner>,
                            public platform::EventListener<platform::LevelEvent> {
public:
    static constexpr std::string_view SectionStart = GameEvents::SectionStart;
    static constexpr std::string_view SectionCompleted = GameEvents::SectionCompleted;
    static constexpr std::string_view SectionCreated = GameEvents::SectionCreated;

    /* SETTINGS */
    // Index of the record every build uses instead of the current level's; 0 switches it off
    // (so record 0 cannot be forced). Usually 0 outside of level testing.
    int testingLevel = 0;
    // The overview camera, placed 17.5 up and 14 before the castle on each build; optional.
    platform::Ref<platform::Entity> vistaCamBurg;
    // Units between consecutive sections along +z. Usually 16.
    float minSpaceIsland = 16.0f;
    // Whether sections are asked of the pool by their template's tag or by its name. Usually Tag.
    SearchPoolTag poolSearchSetting = SearchPoolTag::Tag;
    // The colour sets a level's ground and water are tinted from; at least one.
    std::vector<flow::SectionColors> SectionColors;
    // Every environment entity a random level may be built in; at least one.
    std::vector<SectionEnviroment> AllEnviroments;
    // End pieces a boss level uses instead of its castle; may stay empty.
    std::vector<platform::Ref<platform::Entity>> AllBossSections;
    // The level records, by level index; at least one.
    std::vector<LevelData> levelsData;

    /* STATE */
    // The sections of the built level, in chain order; each one's first child is where a
    // thrower stands on it.
    std::vector<platform::Ref<platform::Entity>> listSections;
    // Copy of the record being played; a random level's Enviroment is the one drawn for it.
    LevelData CurrentLevelData;
    // The colour set drawn for the current level.
    flow::SectionColors CurrentSectionColor;
    // Where the level index is pulled back to past the last record: CurLevelNum - 1, not below 0.
    int lastLevelNum = 0;
    // The last level was lost: the colour set is kept and a random level replays its layout.
    // Written by the game manager.
    bool playerWasDead = false;
    // The colour pieces under the current environment (inactive ones too), found on each build.
    std::vector<platform::Ref<SetColor>> setColorCurEnv;
    // The explosives under the record's rootSection (inactive ones too), found on each build;
    // the next clearing destroys them, all but those held by a piece tagged "Boss" or by nothing.
    // (Their entities: the explosives themselves are met through LevelExplosive.)
    std::vector<platform::Ref<platform::Entity>> bombsInSection;
    // The section taken from the pool last.
    platform::Ref<platform::Entity> newSection;
    // The previous build's sections while a lost random level is replayed; empty otherwise.
    std::vector<platform::Ref<platform::Entity>> allSec;

    /* OPERATIONS */
    // Builds the current level (or testingLevel's): clears the previous one, places the chain,
    // the castle and the overview camera, tints from level 1 on and raises "SectionCreated".
    // `show` activates the placed sections. Set-up faults are logged and skipped, never fatal;
    // with no record to build nothing changes.
    void CreateNewSection(bool show);
    // Clears the built level: its sections go back to the pool, the current environment and
    // every listed one are switched off (environments in neither stay as they are), and the
    // explosives found at the build are destroyed, as bombsInSection says.
    void DisableAll();
    // Makes the next build of a random level (a new layout or the replay of a lost one) end in
    // a boss piece (AllBossSections) instead of its castle; the next "SectionStart" clears it.
    // BossLevelRhythm decides which levels are boss levels.
    void MarkBossLevel() { bossLevel_ = true; }
    [[nodiscard]] bool IsBossLevel() const { return bossLevel_; }

    /* LIFECYCLE AND EVENTS */
    // Hears level-start notices and game events while active.
    void OnEnable() override;
    // Sets lastLevelNum from the level the game starts at.
    void Start() override;
    // A level start draws the colour set (kept after a loss) and builds the level.
    void OnEvent(const platform::LevelEvent& event) override;

    static void Describe(platform::TypeInfo<LevelSectionSpawner>& t);

private:
    // "SectionStart" ends a boss level.
    void OnSectionStart() { bossLevel_ = false; }
    // What every step of one build needs: the record index (for log lines), whether placed
    // sections are activated, and the pool they come from (null when the scene has none).
    struct Build {
        int level;
        bool show;
        ObjectPooler* pool;
    };

    // The three ways of building the chain.
    void BuildFixed(const Build& build);
    void BuildReplay(const Build& build);
    void BuildNewLayout(LevelData& record, const Build& build);

    // Makes AllEnviroments[draw] the level's environment and switches it on.
    void DrawEnvironment(const Build& build);
    // Swaps the record's castle for a drawn boss piece.
    void UseBossPiece(const Build& build);
    // Places a section of the template at that entry of the record's list; an entry without
    // one is reported and skipped.
    void PlaceEntry(const Build& build, std::size_t entry);
    // Takes one section from the pool and puts it in the next slot of the chain. A request the
    // pool cannot meet is logged and skipped, so the next section closes the gap.
    void PlaceSection(const Build& build, const std::string& key);
    // The pool key for a template: its tag or its name, as poolSearchSetting says.
    [[nodiscard]] std::string KeyOf(const platform::Entity& original) const;
    void PlaceCastle();
    void PlaceOverviewCamera();
    void CollectColorPieces();
    void TintLevel();

    // draw(n): an index from 0 to n - 2 from the world's Random; 0 for a single entry.
    [[nodiscard]] std::size_t Draw(std::size_t count);

    bool bossLevel_ = false;
    // The record's castle while a boss piece stands in for it in the current build.
    platform::Ref<platform::Transform> replacedCastle_;
};

} // namespace sky::flow
