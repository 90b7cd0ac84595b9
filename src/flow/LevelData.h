// The design records of a level, set on the section spawner: a colour set to tint it with, a
// section or environment entry, and the level itself (its sections, castle, colours and the
// score that fills its score bar). Plain values, copied whole when a level is built.
#pragma once

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeInfo.h"

namespace sky::flow {

class SetColor;

struct SectionColors {
    // Tint of the level's water surface.
    platform::Color fogColor;
    // Kept with the set for the level designers; the game does not use it.
    platform::Color WallColor;
    // Tint of the ground when the level does not bring its own.
    platform::Color GroundColor;

    static void Describe(platform::TypeInfo<SectionColors>& t);
};

// In a level's section list: a section template, whose tag and name find its pooled copies.
// In the spawner's environment list: an environment entity of the scene that parents sections.
struct SectionEnviroment {
    platform::Ref<platform::Entity> sectionTemplate;

    static void Describe(platform::TypeInfo<SectionEnviroment>& t);
};

struct LevelData {
    // The level's root; kept for the level designers, the game does not use it.
    platform::Ref<platform::Transform> rootLevel;
    // Subtree holding the level's own explosives.
    platform::Ref<platform::Transform> rootSection;
    // Environment of a fixed level and parent of its sections; random levels draw their own.
    platform::Ref<platform::Transform> Enviroment;
    // End piece behind the last section; every level has one.
    platform::Ref<platform::Transform> Castle;
    // The water surface's colour component; optional.
    platform::Ref<SetColor> WaterColor;
    // The level's own ground colour, used when UseGroundColor is set.
    platform::Color GroundColor;
    bool UseGroundColor = false;
    // Score that fills the level's score bar. Usually 5 to 15.
    int PointsToSolve = 0;
    // Draw the sections from the list instead of placing them in order.
    bool randomCreation = false;
    // Sections of a random level. Usually 4 or 5.
    int numOfSections = 0;
    // Fixed level: its sections in order. Random level: the sections to draw from.
    std::vector<SectionEnviroment> sectionEnviroments;

    static void Describe(platform::TypeInfo<LevelData>& t);
};

} // namespace sky::flow
