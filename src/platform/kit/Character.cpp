/*
 * Registers both settings of a character by name with its TypeInfo.
 */
#include "platform/kit/Character.h"

namespace sky::platform {

void Character::Describe(TypeInfo<Character>& t) {
    t.Field("PlayerID", &Character::PlayerID);
    t.Field("CharacterModel", &Character::CharacterModel);
}

} // namespace sky::platform
