#include "platform/kit/LevelManager.h"

#include "platform/camera/CameraRig.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/events/CameraEvent.h"
#include "platform/events/LevelEvent.h"
#include "platform/kit/Character.h"

namespace sky::platform {

Character* LevelManager::FindPlayerCharacter() const {
    if (Character* set = PlayerCharacter.Get()) {
        return set;
    }
    Entity* player = GetWorld().FindWithTag(PLAYER_TAG);
    return player != nullptr ? player->GetComponent<Character>() : nullptr;
}

void LevelManager::Awake() {
    (void)CameraRig::Of(GetWorld());
}

void LevelManager::Update() {
    // NOTE: the world runs every pending Start before any Update of the frame, the pools'
    // filling included, so this is the earliest moment the level can be built from them.
    if (!levelStarted_) {
        StartLevel();
    }
}

void LevelManager::StartLevel() {
    levelStarted_ = true;
    Character* player = FindPlayerCharacter();
    EventBus& bus = GetWorld().Events();
    RaiseLevelStart(bus, player);
    if (player == nullptr) {
        Log::Warning("KIT: [" + GetName() +
                     "] no player character (none set, no Character on an entity "
                     "tagged \"Player\"); the cameras follow nobody");
        return;
    }
    bus.Raise(CameraEvent{CameraEventType::SetTargetCharacter, player});
    bus.Raise(CameraEvent{CameraEventType::StartFollowing, {}});
}

void LevelManager::Describe(TypeInfo<LevelManager>& t) {
    t.Field("PlayerCharacter", &LevelManager::PlayerCharacter);
}

} // namespace sky::platform
