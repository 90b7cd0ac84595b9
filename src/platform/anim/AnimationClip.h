// AnimationClip: one timeline an animator state plays: its length, whether it loops, the
// animation events that call operations by name at set times, and optional keyframed local poses
// of the animator's child entities. Plain described records, loaded from scene files.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ActionArgument.h"
#include "platform/core/TypeInfo.h"

namespace sky::platform {

// An operation invoked by name on every component of the animator's entity that has it (the
// throw's release calls "WeaponThrow"), once each time playback passes `time`.
struct AnimationEvent {
    // Seconds from the clip's start, 0 to the clip's length (the length itself fires at the end).
    float time = 0.0f;
    // The operation's described name.
    std::string operation;
    // Its one optional argument; kind None for operations that take nothing.
    ActionArgument argument;

    static void Describe(TypeInfo<AnimationEvent>& t);
};

// One pose of a track; poses in between are interpolated linearly (rotations along the
// shortest arc).
struct TransformKey {
    // Seconds from the clip's start; a track's keys ascend.
    float time = 0.0f;
    // Local position, units.
    glm::vec3 position{0.0f};
    // Local rotation as Euler angles in degrees (z, then x, then y).
    glm::vec3 rotation{0.0f};

    static void Describe(TypeInfo<TransformKey>& t);
};

// The local pose of one entity below the animator over the clip, so a window shows the motion
// (the arm swinging through a throw). Gameplay never depends on it.
struct TransformTrack {
    // Path of names from the animator's entity ("Arm/Hand"); empty for the animator's own entity.
    std::string path;
    // Whether the keys' positions are applied; usually true.
    bool animatePosition = true;
    // Whether the keys' rotations are applied; usually true.
    bool animateRotation = true;
    // At least one, ascending by time.
    std::vector<TransformKey> keys;

    static void Describe(TypeInfo<TransformTrack>& t);
};

struct AnimationClip {
    // For messages and inspection.
    std::string name;
    // Seconds; 0 means the state plays no clip (it just waits for its transitions).
    float length = 0.0f;
    // A looping clip starts over at its end and fires its events again on every pass.
    bool loop = false;
    // In any order; those at the same time fire in the order listed.
    std::vector<AnimationEvent> events;
    // Optional; at most one per entity is meaningful.
    std::vector<TransformTrack> tracks;

    static void Describe(TypeInfo<AnimationClip>& t);
};

} // namespace sky::platform
