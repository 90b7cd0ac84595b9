// FeedbackSet: a scene-configured bundle of presentation effects (particle bursts, scale
// punches, camera shakes, sounds) that game code initialises with an owner, plays at a position with an
// intensity, and stops. Each play is recorded, so tests can assert what played where. Depends
// on the tween library (delays and punches), the render model (particles), the camera rig and
// the audio model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/camera/CameraShake.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/fx/Feedback.h"
#include "platform/tween/TweenHandle.h"

namespace sky::platform {

class Entity;
class ParticleSystem;

// One play, as the history keeps it.
struct FeedbackPlay {
    // The frame it was played in.
    std::int64_t frame = 0;
    // World position it was played at.
    glm::vec3 position{0.0f};
    // The intensity used (after a bad one was replaced by 1).
    float intensity = 1.0f;
    // Effects the play set going, at once or after their delay; effects missing their particles
    // or punch target are not counted.
    int effectsStarted = 0;
};

class FeedbackSet : public Component {
public:
    // Plays the history keeps; the oldest goes first.
    static constexpr std::size_t HISTORY_CAPACITY = 32;

    // The effects, started in list order when their delays are equal.
    std::vector<Feedback> feedbacks;

    /* PLAYING */
    // Remembers whose position a play without one is at: the owner's (null: the set's own
    // entity). A set that was never initialised plays all the same, at its own position.
    void Initialization(Entity* owner);
    // At the owner's position (or the set's own), intensity 1.
    void PlayFeedbacks();
    // Starts every effect; whatever a previous play still runs is stopped first, so playing
    // again restarts the set. A set that is not active and enabled plays nothing (said once).
    // `intensity` scales the punches and shakes; one that is not a number of at least 0 is
    // replaced by 1, with a warning.
    void PlayFeedbacks(glm::vec3 position, float intensity = 1.0f);
    // Ends every effect now: delayed ones never start, particles stop, punches snap back to
    // their start scale, shakes end. Deactivating the set does the same.
    void StopFeedbacks();
    // Some effect is still waiting for its delay or running.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsInitialized() const { return initialized_; }

    /* HISTORY — for tests and inspection */
    // The last HISTORY_CAPACITY plays, oldest first.
    [[nodiscard]] std::span<const FeedbackPlay> GetHistory() const { return history_; }
    // Plays since creation or the last ClearHistory, however many the history still holds.
    [[nodiscard]] int GetPlayCount() const { return playCount_; }
    void ClearHistory();

    void Awake() override;
    void OnDisable() override;

    static void Describe(TypeInfo<FeedbackSet>& t);

private:
    // What one effect of the current play is doing, so it can be asked about and stopped.
    struct Run {
        // The wait before a delayed particle burst or shake starts.
        SequenceHandle waiting;
        TweenHandle punch;
        ShakeId shake;
        Ref<ParticleSystem> particles;
    };

    // Sets effect `index` going; false when it lacks what it acts on.
    bool Launch(std::size_t index, glm::vec3 position, float intensity);
    // Starts a particle burst or a shake now (a punch waits for its delay inside its tween).
    void StartNow(std::size_t index, glm::vec3 position, float intensity);
    void ReportGapsOnce();
    void Record(const FeedbackPlay& play);

    Ref<Entity> owner_;
    bool initialized_ = false;
    bool reportedGaps_ = false;
    bool reportedInactive_ = false;
    std::vector<Run> runs_;
    std::vector<FeedbackPlay> history_;
    int playCount_ = 0;
};

/* OPTIONAL SETS — components hold their feedback sets as references that scenes may leave
   unset; these do nothing for an unset or destroyed set. */
void PlayIfSet(const Ref<FeedbackSet>& feedbacks);
void PlayIfSet(const Ref<FeedbackSet>& feedbacks, glm::vec3 position, float intensity = 1.0f);
void InitializeIfSet(const Ref<FeedbackSet>& feedbacks, Entity& owner);

} // namespace sky::platform
