// LevelExplosive: what a level build asks of an explosive under the sections it placed, so that
// clearing the level can destroy it without depending on the explosives' code (the explosive
// implements it). Found among an entity's components, like a component.
#pragma once

namespace sky::platform {
class Entity;
}

namespace sky::flow {

class LevelExplosive {
public:
    // The entity the explosive sits on: what the clearing destroys.
    [[nodiscard]] virtual platform::Entity& ExplosiveEntity() = 0;

protected:
    LevelExplosive() = default;
    ~LevelExplosive() = default;
    LevelExplosive(const LevelExplosive&) = default;
    LevelExplosive& operator=(const LevelExplosive&) = default;
};

} // namespace sky::flow
