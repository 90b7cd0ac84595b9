// Feedback: one effect of a feedback set as the scene sets it up: a particle burst, a scale
// punch, a camera shake or a sound, each after an optional delay. A plain described record, so a set's
// list of effects is written in scene and template files like any other field.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace sky::platform {

class ParticleSystem;
class Transform;

enum class FeedbackKind {
    // Plays a particle system, moved to the play position first if asked.
    ParticleBurst,
    // Throws a transform's local scale out and lets it swing back to where it was.
    ScalePunch,
    // Shakes the main camera through the world's camera rig.
    CameraShake,
    // Plays a clip through the world's audio model, heard from the play position.
    Sound,
};

template <> struct EnumNames<FeedbackKind> {
    static constexpr EnumValue values[] = {
        {"ParticleBurst", 0}, {"ScalePunch", 1}, {"CameraShake", 2}, {"Sound", 3}};
};

// Only the fields of its kind are read; the others keep their defaults in the scene files.
struct Feedback {
    FeedbackKind kind = FeedbackKind::ParticleBurst;
    // Seconds of game time from the play to this effect's start; 0 or less starts it at once.
    float delay = 0.0f;

    /* PARTICLE BURST — not scaled by the intensity: a burst is a burst */
    // The particles to play; an effect without them is skipped.
    Ref<ParticleSystem> particles;
    // Puts the particles' entity at the play position before playing (a spark at the hit);
    // off, they play where they stand.
    bool moveToPlayPosition = true;

    /* SCALE PUNCH */
    // Whose local scale is punched; it ends exactly on the scale it had when the punch started.
    // An effect without one is skipped.
    Ref<Transform> punchTarget;
    // Local scale added at the first swing, times the intensity. Usually (0.2, 0.2, 0.2).
    glm::vec3 punch{0.2f};
    // Swings per second. Usually 10.
    int vibrato = 10;
    // How far each swing goes back past the start scale, 0 to 1. Usually 1.
    float elasticity = 1.0f;

    /* CAMERA SHAKE */
    // World units the main camera is thrown sideways and up at first, times the intensity.
    // Usually 0.1 to 0.5.
    float amplitude = 0.2f;
    // Swings per second. Usually 15.
    float frequency = 15.0f;

    /* SOUND — the volume is scaled by the intensity (up to 1) */
    // File name of the clip in the game's clip folder ("throw.wav"); an effect without one is
    // skipped.
    std::string clip;
    // 0 to 1. Usually 0.5 to 1.
    float volume = 1.0f;
    // Each play's pitch is drawn from 1 - pitchSpread to 1 + pitchSpread, so that repeats do not
    // sound mechanical. Usually 0.05; at most 0.12 is heard (the clip's loaded variants).
    float pitchSpread = 0.05f;
    // Each play is up to this share quieter, drawn. Usually 0.1.
    float volumeSpread = 0.1f;
    // Heard from the play position (fainter far away, panned to its side); off for interface
    // sounds.
    bool spatial = true;

    /* SCALE PUNCH AND CAMERA SHAKE */
    // Seconds of game time the punch or the shake lasts. Usually 0.3.
    float duration = 0.3f;

    static void Describe(TypeInfo<Feedback>& t);
};

} // namespace sky::platform
