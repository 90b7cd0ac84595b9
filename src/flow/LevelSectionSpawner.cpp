#include "flow/LevelSectionSpawner.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "flow/GameTags.h"
#include "flow/LevelExplosive.h"
#include "flow/MyGameManager.h"
#include "flow/ObjectPooler.h"
#include "flow/SetColor.h"
#include "platform/core/CloneName.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "ui/GUIManager.h"

namespace sky::flow {

using namespace platform;

namespace {

// The castle stands this far beyond the last section's local z, along +z.
constexpr float CastleBeyondLastSection = 20.0f;
// The overview camera's local height, and how far before the castle it stands along z.
constexpr float OverviewCameraHeight = 17.5f;
constexpr float OverviewCameraBeforeCastle = 14.0f;
// Seconds a tinted piece with one material takes to fade to its new colour.
constexpr float TintSeconds = 0.5f;
// The island under the castle: two materials, white on top and the ground colour below.
constexpr std::string_view CastleIsland = "CastleInsel";
constexpr Color OpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

void SetEntityActive(const Ref<Transform>& transform, bool active) {
    if (Transform* target = transform.Get()) {
        target->GetEntity().SetActive(active);
    }
}

Ref<Transform> TransformOf(Entity* entity) {
    return entity != nullptr ? Ref<Transform>(entity->GetTransform()) : Ref<Transform>();
}

// The spawner's lines name the level they are about first.
struct LevelTag {
    int level;
};
void AppendPiece(std::string& line, LevelTag tag) {
    line += "LevelSectionSpawner: level ";
    line += std::to_string(tag.level);
}

} // namespace

/* LIFECYCLE AND EVENTS */

void LevelSectionSpawner::OnEnable() {
    Subscribe<LevelEvent>(*this);
    Subscribe<&LevelSectionSpawner::OnSectionStart>(SectionStart);
}

void LevelSectionSpawner::Start() {
    lastLevelNum = std::max(MyGameManager::CurLevelNum - 1, 0);
}

void LevelSectionSpawner::OnEvent(const LevelEvent& event) {
    if (event.type != LevelEventType::LevelStart) {
        return;
    }
    // After a loss the level is played again in the colours it had.
    if (!playerWasDead) {
        if (SectionColors.empty()) {
            Log::Error("LevelSectionSpawner: SectionColors is empty; the level keeps the colours it has");
        } else {
            CurrentSectionColor = SectionColors[Draw(SectionColors.size())];
        }
    }
    lastLevelNum = std::max(MyGameManager::CurLevelNum - 1, 0);
    CreateNewSection(true);
}

/* BUILDING */

void LevelSectionSpawner::CreateNewSection(bool show) {
    if (levelsData.empty()) {
        Log::Error("LevelSectionSpawner: levelsData is empty; no level is built");
        return;
    }
    const int levelCount = static_cast<int>(levelsData.size());
    int& curLevelNum = MyGameManager::CurLevelNum;
    // NOTE: past the last record the last level is played again, and keeps being: every win
    // stores the count one higher and every build pulls the index back here. (Clamped, so that
    // a stored count several levels too high still lands on the last record.)
    if (curLevelNum >= levelCount) {
        curLevelNum = std::min(lastLevelNum, levelCount - 1);
    }
    const int level = testingLevel != 0 ? testingLevel : curLevelNum;
    if (level < 0 || level >= levelCount) {
        Log::Error("LevelSectionSpawner: there is no level ", level, " (levelsData holds ", levelCount,
                   testingLevel != 0 ? ", testingLevel" : ", CurLevelNum",
                   " asks for it); the level stays as it was");
        return;
    }

    SetEntityActive(CurrentLevelData.Castle, false);
    replacedCastle_ = {};
    LevelData& record = levelsData[static_cast<std::size_t>(level)];
    CurrentLevelData = record;
    if (!CurrentLevelData.Castle) {
        Log::Error(LevelTag{level},
                   " has no Castle; it is not placed and the overview camera stays where it is");
    }
    if (ui::GUIManager* gui = ui::GUIManager::Instance()) {
        gui->SetLevelGoal(CurrentLevelData.PointsToSolve);
    }

    const Build build{level, show, ObjectPooler::SharedInstance()};
    if (build.pool == nullptr) {
        Log::Error(LevelTag{level}, ": there is no object pool; no section is placed");
    }
    if (!CurrentLevelData.randomCreation) {
        BuildFixed(build);
    } else if (playerWasDead) {
        BuildReplay(build);
    } else {
        BuildNewLayout(record, build);
    }

    CollectColorPieces();
    PlaceOverviewCamera();
    // The first level keeps the colours its scene was made with.
    if (curLevelNum >= 1) {
        TintLevel();
    }
    if (const Transform* root = CurrentLevelData.rootSection.Get()) {
        bombsInSection.clear();
        for (LevelExplosive* bomb : root->GetEntity().GetComponentsInChildren<LevelExplosive>(true)) {
            bombsInSection.emplace_back(bomb->ExplosiveEntity());
        }
    }
    RaiseGameEvent(GetWorld().Events(), SectionCreated);
}

void LevelSectionSpawner::BuildFixed(const Build& build) {
    DisableAll();
    SetEntityActive(CurrentLevelData.Enviroment, true);
    SetEntityActive(CurrentLevelData.Castle, true);
    listSections.reserve(CurrentLevelData.sectionEnviroments.size());
    const std::size_t count = CurrentLevelData.sectionEnviroments.size();
    for (std::size_t i = 0; i < count; ++i) {
        PlaceEntry(build, i);
    }
    PlaceCastle();
}

// A lost random level is played again with the sections it had, asked of the pool by the
// previous copies' own tags or names, in the same order. The castle has not moved since.
void LevelSectionSpawner::BuildReplay(const Build& build) {
    allSec = listSections;
    DisableAll();
    DrawEnvironment(build);
    SetEntityActive(CurrentLevelData.Castle, true);
    // A lost boss level is a boss level again.
    if (bossLevel_) {
        UseBossPiece(build);
    }

    const std::size_t wanted = static_cast<std::size_t>(std::max(CurrentLevelData.numOfSections, 0));
    if (allSec.size() < wanted) {
        Log::Error(LevelTag{build.level}, ": the replay has ", allSec.size(), " of its ", wanted,
                   " sections from the last build; it places those");
    }
    const std::size_t count = std::min(wanted, allSec.size());
    listSections.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Entity* previous = allSec[i].Get();
        if (previous == nullptr) {
            Log::Error(LevelTag{build.level}, ": section ", i, " of the last build is gone; it is skipped");
            continue;
        }
        PlaceSection(build, poolSearchSetting == SearchPoolTag::Name
                                ? platform::WithoutCloneSuffix(previous->GetName())
                                : previous->GetTag());
    }
    allSec.clear();
}

void LevelSectionSpawner::BuildNewLayout(LevelData& record, const Build& build) {
    DisableAll();
    DrawEnvironment(build);
    SetEntityActive(CurrentLevelData.Castle, true);
    if (bossLevel_) {
        UseBossPiece(build);
    }

    // The shuffle is the record's own, so later builds of the level start from this order.
    std::vector<SectionEnviroment>& order = record.sectionEnviroments;
    const std::size_t entries = order.size();
    for (std::size_t i = 0; i < entries; ++i) {
        std::swap(order[i], order[Draw(entries)]);
    }
    CurrentLevelData.sectionEnviroments = order;

    const int wanted = CurrentLevelData.numOfSections;
    if (entries == 0 && wanted > 0) {
        Log::Error(LevelTag{build.level}, " is random but has no sectionEnviroments to draw from");
    } else if (wanted > 0) {
        listSections.reserve(static_cast<std::size_t>(wanted));
        // NOTE: every section is a fresh draw, so templates repeat, and draw() never picks the
        // last entry: with two templates listed, only the first is ever placed.
        for (int i = 0; i < wanted; ++i) {
            PlaceEntry(build, Draw(entries));
        }
    }
    PlaceCastle();
}

void LevelSectionSpawner::DrawEnvironment(const Build& build) {
    if (AllEnviroments.empty()) {
        Log::Error(LevelTag{build.level},
                   ": AllEnviroments is empty; the level is built in its own Enviroment");
        SetEntityActive(CurrentLevelData.Enviroment, true);
        return;
    }
    Entity* environment = AllEnviroments[Draw(AllEnviroments.size())].sectionTemplate.Get();
    CurrentLevelData.Enviroment = TransformOf(environment);
    if (environment != nullptr) {
        environment->SetActive(true);
    }
}

void LevelSectionSpawner::UseBossPiece(const Build& build) {
    if (AllBossSections.empty()) {
        Log::Error(LevelTag{build.level},
                   " is a boss level but AllBossSections is empty; it keeps its castle");
        return;
    }
    SetEntityActive(CurrentLevelData.Castle, false);
    replacedCastle_ = CurrentLevelData.Castle;
    // Kept as the level's castle, so that the next build switches it off again.
    CurrentLevelData.Castle = TransformOf(AllBossSections[Draw(AllBossSections.size())].Get());
    SetEntityActive(CurrentLevelData.Castle, true);
}

void LevelSectionSpawner::PlaceEntry(const Build& build, std::size_t entry) {
    const Entity* original = CurrentLevelData.sectionEnviroments[entry].sectionTemplate.Get();
    if (original == nullptr) {
        Log::Error(LevelTag{build.level}, ": sectionEnviroments[", entry,
                   "] has no sectionTemplate; it is skipped");
        return;
    }
    PlaceSection(build, KeyOf(*original));
}

void LevelSectionSpawner::PlaceSection(const Build& build, const std::string& key) {
    if (build.pool == nullptr) {
        return;
    }
    Entity* section = build.pool->GetPooledObject(poolSearchSetting, key);
    if (section == nullptr) {
        Log::Error(LevelTag{build.level}, ": the pool has no free section '", key, '\'');
        return;
    }
    // NOTE: the pool counts every inactive copy as free, so a section placed switched off (show
    // false) is handed out again by the next request for its tag or name. One entity in two
    // slots would leave a hole in the chain: the repeat is refused like a dry pool.
    if (std::find(listSections.begin(), listSections.end(), Ref<Entity>(section)) != listSections.end()) {
        Log::Error(LevelTag{build.level}, ": the pool's next free section '", key,
                   "' is already in this chain (sections placed switched off still count as free)");
        return;
    }
    newSection = section;
    // The next free slot rather than the entry's index: a section the pool could not give
    // leaves no hole in the chain.
    const float slot = static_cast<float>(listSections.size());
    Transform& placed = section->GetTransform();
    placed.SetParent(CurrentLevelData.Enviroment.Get(), true);
    placed.SetLocalPosition({0.0f, 0.0f, minSpaceIsland * slot});
    if (build.show) {
        section->SetActive(true);
    }
    listSections.emplace_back(*section);
}

std::string LevelSectionSpawner::KeyOf(const Entity& original) const {
    return poolSearchSetting == SearchPoolTag::Name ? original.GetName() : original.GetTag();
}

// NOTE: the castle's world z follows the last section's local z, so an environment is expected
// to sit at z 0; x and y stay as the scene has them.
void LevelSectionSpawner::PlaceCastle() {
    Transform* castle = CurrentLevelData.Castle.Get();
    if (castle == nullptr) {
        return;
    }
    const Entity* last = listSections.empty() ? nullptr : listSections.back().Get();
    const float lastZ = last != nullptr ? last->GetTransform().GetLocalPosition().z : 0.0f;
    glm::vec3 position = castle->GetPosition();
    position.z = lastZ + CastleBeyondLastSection;
    castle->SetPosition(position);
    // The castle a boss piece stands in for moves along, switched off: the overview camera looks
    // at a point of the castle's, which must be at the end of this level too.
    if (Transform* replaced = replacedCastle_.Get()) {
        glm::vec3 at = replaced->GetPosition();
        at.z = position.z;
        replaced->SetPosition(at);
    }
}

void LevelSectionSpawner::PlaceOverviewCamera() {
    Entity* camera = vistaCamBurg.Get();
    const Transform* castle = CurrentLevelData.Castle.Get();
    if (camera == nullptr || castle == nullptr) {
        return;
    }
    const float castleZ = castle->GetLocalPosition().z;
    camera->GetTransform().SetLocalPosition(
        {0.0f, OverviewCameraHeight, castleZ - OverviewCameraBeforeCastle});
}

/* COLOURS */

void LevelSectionSpawner::CollectColorPieces() {
    setColorCurEnv.clear();
    const Transform* environment = CurrentLevelData.Enviroment.Get();
    if (environment == nullptr) {
        return;
    }
    const std::vector<SetColor*> pieces = environment->GetEntity().GetComponentsInChildren<SetColor>(true);
    setColorCurEnv.reserve(pieces.size());
    for (SetColor* piece : pieces) {
        setColorCurEnv.emplace_back(*piece);
    }
}

void LevelSectionSpawner::TintLevel() {
    // Without colour sets (reported when the draw was due) only a level's own ground colour applies.
    const bool haveColorSet = !SectionColors.empty();
    if (CurrentLevelData.UseGroundColor || haveColorSet) {
        const Color ground =
            CurrentLevelData.UseGroundColor ? CurrentLevelData.GroundColor : CurrentSectionColor.GroundColor;
        for (const Ref<SetColor>& ref : setColorCurEnv) {
            SetColor* piece = ref.Get();
            if (piece == nullptr || !piece->GetEntity().CompareTag(GameTags::Ground)) {
                continue;
            }
            if (piece->GetEntity().GetName() == CastleIsland) {
                piece->Color1 = OpaqueWhite;
                piece->Color2 = ground;
            } else {
                piece->Color1 = ground;
            }
            piece->DoChangeColor(TintSeconds);
        }
    }
    SetColor* water = CurrentLevelData.WaterColor.Get();
    if (water != nullptr && haveColorSet) {
        water->Color1 = CurrentSectionColor.fogColor;
        water->DoChangeColor(TintSeconds);
    }
}

/* CLEARING */

void LevelSectionSpawner::DisableAll() {
    ObjectPooler* pool = ObjectPooler::SharedInstance();
    // By index over the count at the start: a section switching off runs its components' code.
    const std::size_t count = listSections.size();
    for (std::size_t i = 0; i < count && i < listSections.size(); ++i) {
        Entity* section = listSections[i].Get();
        if (section == nullptr) {
            continue;
        }
        if (pool != nullptr) {
            pool->ReturnToPool(*section);
        } else {
            section->SetActive(false);
        }
    }
    listSections.clear();
    SetEntityActive(CurrentLevelData.Enviroment, false);
    for (const SectionEnviroment& environment : AllEnviroments) {
        if (Entity* entity = environment.sectionTemplate.Get()) {
            entity->SetActive(false);
        }
    }
    // NOTE: gone for the rest of the run; a boss keeps its explosive, and so does one that a chain
    // took off its parent.
    for (const Ref<Entity>& bomb : bombsInSection) {
        const Entity* holder = bomb ? bomb->GetParent() : nullptr;
        if (holder != nullptr && !holder->CompareTag(GameTags::Boss)) {
            GetWorld().Destroy(*bomb);
        }
    }
    bombsInSection.clear();
}

std::size_t LevelSectionSpawner::Draw(std::size_t count) {
    assert(count > 0 && "draw() needs an entry to pick");
    // Range excludes its upper bound, so count - 1 leaves the last entry out; Range(0, 0) is 0.
    return static_cast<std::size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(count) - 1));
}

void LevelSectionSpawner::Describe(TypeInfo<LevelSectionSpawner>& t) {
    t.Field("testingLevel", &LevelSectionSpawner::testingLevel);
    t.Field("vistaCamBurg", &LevelSectionSpawner::vistaCamBurg);
    t.Field("minSpaceIsland", &LevelSectionSpawner::minSpaceIsland, {0, 1000});
    t.Field("poolSearchSetting", &LevelSectionSpawner::poolSearchSetting);
    t.Field("SectionColors", &LevelSectionSpawner::SectionColors);
    t.Field("AllEnviroments", &LevelSectionSpawner::AllEnviroments);
    t.Field("AllBossSections", &LevelSectionSpawner::AllBossSections);
    t.Field("levelsData", &LevelSectionSpawner::levelsData);
    t.Operation("CreateNewSection", &LevelSectionSpawner::CreateNewSection);
    t.Operation("DisableAll", &LevelSectionSpawner::DisableAll);
    t.Operation("MarkBossLevel", &LevelSectionSpawner::MarkBossLevel);
}

} // namespace sky::flow
