// LevelManager: starts the level once the scene is up. In the first frame after every component
// of the scene has run its Start (so pools have filled themselves), it raises the level-start
// notice with the player's character, then tells the camera rig to follow that character. Once
// per scene, never again. Reached as LevelManager::Instance(); depends on the core, the events,
// the camera rig and Character.
#pragma once

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace sky::platform {

class Character;

class LevelManager : public SingleInstance<LevelManager> {
public:
    // The tag of the player's root entity, where the player's Character is looked for.
    static constexpr std::string_view PLAYER_TAG = "Player";

    /* SETTINGS */
    // The player's character; when not set, the Character on the active entity tagged "Player",
    // looked up when the level starts.
    Ref<Character> PlayerCharacter;

    /* STATE */
    // The level-start notice has been raised.
    [[nodiscard]] bool HasStartedLevel() const { return levelStarted_; }
    // The set character, else the one on the player's entity; null when there is none.
    [[nodiscard]] Character* FindPlayerCharacter() const;

    /* LIFECYCLE */
    // Makes sure the camera rig exists, so that the camera events find someone to hear them.
    void Awake() override;
    // Starts the level in the first frame it runs; every Start of that frame has run before.
    void Update() override;

    static void Describe(TypeInfo<LevelManager>& t);

private:
    void StartLevel();

    bool levelStarted_ = false;
};

} // namespace sky::platform
