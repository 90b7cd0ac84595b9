/*
 * Describes the level records field by field, so that level data can be matched to members by
 * name. LevelData nests SectionEnviroment through its list, and each entry relies on that struct's
 * own description.
 */
#include "flow/LevelData.h"

#include "flow/SetColor.h"

namespace sky::flow {

using namespace platform;

void SectionColors::Describe(TypeInfo<SectionColors>& t) {
    t.Field("fogColor", &SectionColors::fogColor);
    t.Field("WallColor", &SectionColors::WallColor);
    t.Field("GroundColor", &SectionColors::GroundColor);
}

void SectionEnviroment::Describe(TypeInfo<SectionEnviroment>& t) {
    // The string is the name the data uses, so renaming the member must leave it unchanged.
    t.Field("sectionTemplate", &SectionEnviroment::sectionTemplate);
}

void LevelData::Describe(TypeInfo<LevelData>& t) {
    t.Field("rootLevel", &LevelData::rootLevel);
    t.Field("rootSection", &LevelData::rootSection);
    t.Field("Enviroment", &LevelData::Enviroment);
    t.Field("Castle", &LevelData::Castle);
    t.Field("WaterColor", &LevelData::WaterColor);
    t.Field("GroundColor", &LevelData::GroundColor);
    t.Field("UseGroundColor", &LevelData::UseGroundColor);
    // The pair gives the range, 0 to 1000; the usual 5 to 15 sits well inside.
    t.Field("PointsToSolve", &LevelData::PointsToSolve, {0, 1000});
    t.Field("randomCreation", &LevelData::randomCreation);
    t.Field("numOfSections", &LevelData::numOfSections, {0, 100});
    t.Field("sectionEnviroments", &LevelData::sectionEnviroments);
}

} // namespace sky::flow
