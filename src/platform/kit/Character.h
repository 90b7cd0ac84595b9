// Character: marks the root entity of someone who plays in the level (the player's thrower, an
// opponent). It is what camera events name as the one to follow, what the level manager hands
// out with the level-start notice, and what owns a character's weapons. Depends on the core.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Character : public Component {
public:
    /* SETTINGS */
    // Which player this character stands for, matched against the progress bars' PlayerID.
    // Usually "Player1" for the player; empty for characters no bar shows.
    std::string PlayerID;
    // The visible body (meshes, animator) below the root; optional. Cameras follow the root.
    Ref<Entity> CharacterModel;

    static void Describe(TypeInfo<Character>& t);
};

} // namespace sky::platform
