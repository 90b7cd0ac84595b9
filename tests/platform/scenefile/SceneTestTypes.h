// Component and record types shaped like the game's (a thrower with hand and weapon, a spawner
// with arrays of level records, a button with an action list, shared palettes), covering every
// field kind a file can set. Used by the scene file tests, the fuzzer and the benchmark.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Action.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/TypeRegistry.h"

namespace sky::platform {

namespace scenetest {
enum class Travel { Teleport = 0, Run = 1 };
}

template <> struct EnumNames<scenetest::Travel> {
    static constexpr EnumValue values[] = {{"Teleport", 0}, {"Run", 1}};
};

namespace scenetest {

// Shared content: a colour ramp, which may chain to another ramp.
struct Ramp {
    std::vector<float> keys;
    std::shared_ptr<Ramp> next;
    static void Describe(TypeInfo<Ramp>& t) {
        t.Field("keys", &Ramp::keys);
        t.Field("next", &Ramp::next);
    }
};

// Shared content, like a material: every thrower using it shares one.
struct Palette {
    Color tint;
    float gloss = 0.5f;
    std::vector<std::string> labels;
    std::shared_ptr<Ramp> ramp;
    // Assets may name templates, never entities of a scene.
    Ref<Entity> preview;
    static void Describe(TypeInfo<Palette>& t) {
        t.Field("tint", &Palette::tint);
        t.Field("gloss", &Palette::gloss);
        t.Field("labels", &Palette::labels);
        t.Field("ramp", &Palette::ramp);
        t.Field("preview", &Palette::preview);
    }
};

class Thrower;

class Grip : public Component {
public:
    float strength = 1.0f;
    Ref<Thrower> owner;
    static void Describe(TypeInfo<Grip>& t) {
        t.Field("strength", &Grip::strength);
        t.Field("owner", &Grip::owner);
    }
};

class Thrower : public Component {
public:
    float speedMove = 20.0f;
    Travel movingType = Travel::Teleport;
    bool isAIController = false;
    int NUM_DOTS_TO_SHOW = 30;
    std::string label;
    glm::vec3 aimOffset{0.0f};
    Ref<Transform> hand;
    Ref<Grip> grip;
    Ref<Entity> weaponTemplate;
    Ref<Entity> target;
    std::vector<Ref<Entity>> parts;
    std::shared_ptr<Palette> palette;
    LayerMask hitMask;
    // Run-time state, never in a file.
    int throws = 0;

    void Throw() { ++throws; }
    void SetLabel(const std::string& text) { label = text; }

    static void Describe(TypeInfo<Thrower>& t) {
        t.Field("speedMove", &Thrower::speedMove);
        t.Field("movingType", &Thrower::movingType);
        t.Field("isAIController", &Thrower::isAIController);
        t.Field("NUM_DOTS_TO_SHOW", &Thrower::NUM_DOTS_TO_SHOW);
        t.Field("label", &Thrower::label);
        t.Field("aimOffset", &Thrower::aimOffset);
        t.Field("hand", &Thrower::hand);
        t.Field("grip", &Thrower::grip);
        t.Field("weaponTemplate", &Thrower::weaponTemplate);
        t.Field("target", &Thrower::target);
        t.Field("parts", &Thrower::parts);
        t.Field("palette", &Thrower::palette);
        t.Field("hitMask", &Thrower::hitMask);
        t.Operation("Throw", &Thrower::Throw);
        t.Operation("SetLabel", &Thrower::SetLabel);
    }
};

struct Section {
    Ref<Entity> sectionTemplate;
    static void Describe(TypeInfo<Section>& t) { t.Field("sectionTemplate", &Section::sectionTemplate); }
};

// A level design record: references, a colour and arrays, inside an array of its own.
struct Level {
    Ref<Transform> rootSection;
    Color GroundColor;
    bool randomCreation = false;
    int PointsToSolve = 10;
    std::vector<Section> sectionEnviroments;
    std::vector<std::vector<int>> waves;
    static void Describe(TypeInfo<Level>& t) {
        t.Field("rootSection", &Level::rootSection);
        t.Field("GroundColor", &Level::GroundColor);
        t.Field("randomCreation", &Level::randomCreation);
        t.Field("PointsToSolve", &Level::PointsToSolve);
        t.Field("sectionEnviroments", &Level::sectionEnviroments);
        t.Field("waves", &Level::waves);
    }
};

class Spawner : public Component {
public:
    float minSpaceIsland = 16.0f;
    std::vector<Level> levelsData;
    static void Describe(TypeInfo<Spawner>& t) {
        t.Field("minSpaceIsland", &Spawner::minSpaceIsland);
        t.Field("levelsData", &Spawner::levelsData);
    }
};

// A button: what it runs when clicked is bound in the scene.
class Clicker : public Component {
public:
    ActionList onClick;
    int added = 0;
    float volume = 1.0f;
    void Click() { onClick.Invoke(); }
    void Add(int amount) { added += amount; }
    void SetVolume(float value) { volume = value; }
    static void Describe(TypeInfo<Clicker>& t) {
        t.Field("onClick", &Clicker::onClick);
        t.Operation("Click", &Clicker::Click);
        t.Operation("Add", &Clicker::Add);
        t.Operation("SetVolume", &Clicker::SetVolume);
    }
};

// The remaining plain kinds.
class Gauge : public Component {
public:
    glm::vec2 size{1.0f, 1.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    glm::quat tilt{1.0f, 0.0f, 0.0f, 0.0f};
    Travel mode = Travel::Teleport;
    Ref<Object> anything;
    static void Describe(TypeInfo<Gauge>& t) {
        t.Field("size", &Gauge::size);
        t.Field("rect", &Gauge::rect);
        t.Field("tilt", &Gauge::tilt);
        t.Field("mode", &Gauge::mode);
        t.Field("anything", &Gauge::anything);
    }
};

// Counts Awake calls across all instances: a failed load must wake nothing.
class Sentinel : public Component {
public:
    static inline int awakened = 0;
    void Awake() override { ++awakened; }
};

inline void RegisterSceneTestTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<Thrower>();
    registry.Register<Grip>();
    registry.Register<Spawner>();
    registry.Register<Clicker>();
    registry.Register<Gauge>();
    registry.Register<Sentinel>();
}

} // namespace scenetest
} // namespace sky::platform
