/*
 * Plays a list of effects as one, remembers what each is doing and can end them together.
 * PlayFeedbacks stops the previous play, sizes runs_ to the list and calls Launch for each entry.
 * Launch gives a punch straight to the tween system; other kinds go to StartNow, at once or from a
 * callback after the delay. Handles are kept in runs_ at the effect's own index, and StopFeedbacks
 * and IsPlaying work from them. A sound leaves no handle, so once started it is beyond both.
 */
#include "platform/fx/FeedbackSet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/camera/CameraRig.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenSystem.h"

namespace sky::platform {

namespace {

// Effects reserved for up front in each set; a longer list grows its room once.
constexpr std::size_t EFFECTS_RESERVED = 8;

const char* KindName(FeedbackKind kind) {
    switch (kind) {
    case FeedbackKind::ParticleBurst:
        return "particle burst";
    case FeedbackKind::ScalePunch:
        return "scale punch";
    case FeedbackKind::CameraShake:
        return "camera shake";
    case FeedbackKind::Sound:
        return "sound";
    }
    // Reached only by a value outside the enum, as each named kind returns above.
    return "effect";
}

} // namespace

/* PLAYING */

void FeedbackSet::Initialization(Entity* owner) {
    owner_ = owner != nullptr ? owner : &GetEntity();
    initialized_ = true;
    // Names gaps at set-up; a set that was never initialised reports them at its first active play
    // instead.
    ReportGapsOnce();
}

// The position is read now, so delayed effects start where the owner was at this call, not where
// it has moved since.
void FeedbackSet::PlayFeedbacks() {
    const Entity* owner = owner_.Get();
    PlayFeedbacks((owner != nullptr ? owner->GetTransform() : GetTransform()).GetPosition(), 1.0f);
}

void FeedbackSet::PlayFeedbacks(glm::vec3 position, float intensity) {
    // Returns before Record, so a refused play leaves no history entry and does not count. The
    // flag is not cleared again, which keeps this to one warning per set.
    if (!IsActiveAndEnabled()) {
        if (!reportedInactive_) {
            Log::Warning("FEEDBACK: [" + GetName() + "] is not active; nothing played");
            reportedInactive_ = true;
        }
        return;
    }
    // isfinite is needed for NaN, which would pass a bare "less than 0" test. An intensity of 0 is
    // accepted.
    if (!std::isfinite(intensity) || intensity < 0.0f) {
        Log::Warning("FEEDBACK: [" + GetName() + "] intensity " + std::to_string(intensity) +
                     " is not a number of at least 0; played at 1");
        intensity = 1.0f;
    }
    ReportGapsOnce();
    // Must come before the resize, which could drop handles still in use. It also puts punched
    // scales back, so a new punch starts from the resting scale and not from mid-swing.
    StopFeedbacks();

    runs_.resize(feedbacks.size());
    int started = 0;
    for (std::size_t index = 0; index < feedbacks.size(); ++index) {
        started += Launch(index, position, intensity) ? 1 : 0;
    }
    // Recorded even when nothing could start; effectsStarted is then 0.
    Record({GetWorld().GetTime().FrameCount(), position, intensity, started});
}

bool FeedbackSet::Launch(std::size_t index, glm::vec3 position, float intensity) {
    const Feedback& effect = feedbacks[index];
    Run& run = runs_[index];
    TweenSystem& tweens = TweenSystem::Of(GetWorld());
    switch (effect.kind) {
    case FeedbackKind::ParticleBurst:
        // Checked before any wait is queued so the play's count is right; StartNow checks again,
        // since the particles may be gone after the delay.
        if (!effect.particles) {
            return false;
        }
        break;
    case FeedbackKind::ScalePunch: {
        Transform* target = effect.punchTarget.Get();
        if (target == nullptr) {
            return false;
        }
        // The tween waits out the delay itself and reads the start scale only then.
        TweenSetup punch = tweens.PunchScale(*target, effect.punch * intensity, effect.duration,
                                             effect.vibrato, effect.elasticity);
        if (effect.delay > 0.0f) {
            punch.SetDelay(effect.delay);
        }
        run.punch = punch;
        return true;
    }
    case FeedbackKind::Sound:
        if (effect.clip.empty()) {
            return false;
        }
        break;
    case FeedbackKind::CameraShake:
        break;
    }
    if (effect.delay > 0.0f) {
        // A timeline of one action: the tween pool has its room reserved, so a delayed start
        // allocates nothing. It ends quietly if this set is destroyed first.
        run.waiting =
            tweens.Sequence(*this).SetDelay(effect.delay).AppendCallback([this, index, position, intensity] {
                // Captures the index and copies of the values, not references to effect or run,
                // which a change to either list could leave dangling.
                StartNow(index, position, intensity);
            });
    } else {
        StartNow(index, position, intensity);
    }
    return true;
}

void FeedbackSet::StartNow(std::size_t index, glm::vec3 position, float intensity) {
    // The list may have been edited while the effect waited.
    if (index >= feedbacks.size() || index >= runs_.size()) {
        return;
    }
    // Looked up afresh, so an effect edited during its wait starts with its present settings, but
    // with the intensity and position of the play.
    const Feedback& effect = feedbacks[index];
    Run& run = runs_[index];
    switch (effect.kind) {
    case FeedbackKind::ParticleBurst:
        if (ParticleSystem* particles = effect.particles.Get()) {
            if (effect.moveToPlayPosition) {
                particles->GetTransform().SetPosition(position);
            }
            particles->Play();
            run.particles = particles;
        }
        break;
    case FeedbackKind::CameraShake:
        run.shake =
            CameraRig::Of(GetWorld()).Shake(effect.amplitude * intensity, effect.duration, effect.frequency);
        break;
    case FeedbackKind::Sound: {
        SoundRequest sound;
        sound.clip = effect.clip;
        // Intensity can lower the volume but not raise it: 0.8 at intensity 0.5 gives 0.4, and at
        // intensity 2 stays 0.8.
        sound.volume = effect.volume * std::min(intensity, 1.0f);
        sound.pitchSpread = effect.pitchSpread;
        sound.volumeSpread = effect.volumeSpread;
        sound.spatial = effect.spatial;
        sound.position = position;
        (void)AudioSystem::Of(GetWorld()).Play(sound);
        break;
    }
    // Launch starts punches itself; an effect changed into a punch during its wait does nothing
    // here.
    case FeedbackKind::ScalePunch:
        break;
    }
}

void FeedbackSet::StopFeedbacks() {
    // Either system may be absent, hence the null checks: stopping must not depend on them having
    // been created.
    TweenSystem* tweens = GetWorld().GetSystem<TweenSystem>();
    CameraRig* rig = CameraRig::Find(GetWorld());
    for (Run& run : runs_) {
        if (tweens != nullptr) {
            // Killed without asking for completion, because the end of the wait is the callback
            // that starts the effect.
            tweens->Kill(run.waiting);
            // Completing a punch writes its end value: the scale it started from.
            tweens->Kill(run.punch, true);
        }
        if (rig != nullptr) {
            rig->StopShake(run.shake);
        }
        if (ParticleSystem* particles = run.particles.Get()) {
            particles->Stop();
        }
        // Forgetting the handles keeps a later stop from halting particles that something else has
        // since started.
        run = Run{};
    }
}

bool FeedbackSet::IsPlaying() const {
    const TweenSystem* tweens = GetWorld().GetSystem<TweenSystem>();
    const CameraRig* rig = CameraRig::Find(GetWorld());
    for (const Run& run : runs_) {
        if (tweens != nullptr && (tweens->IsActive(run.waiting) || tweens->IsActive(run.punch))) {
            return true;
        }
        if (rig != nullptr && rig->IsShaking(run.shake)) {
            return true;
        }
        if (const ParticleSystem* particles = run.particles.Get();
            particles != nullptr && particles->IsPlaying()) {
            return true;
        }
    }
    // A sound still being heard does not count; just its delay does.
    return false;
}

void FeedbackSet::ReportGapsOnce() {
    if (reportedGaps_) {
        return;
    }
    // Set before the scan and for good, so effects added to the list later are skipped without a
    // warning.
    reportedGaps_ = true;
    for (std::size_t index = 0; index < feedbacks.size(); ++index) {
        const Feedback& effect = feedbacks[index];
        const char* missing = nullptr;
        if (effect.kind == FeedbackKind::ParticleBurst && !effect.particles) {
            missing = "particle system";
        } else if (effect.kind == FeedbackKind::ScalePunch && !effect.punchTarget) {
            missing = "punch target";
        } else if (effect.kind == FeedbackKind::Sound && effect.clip.empty()) {
            missing = "clip";
        }
        if (missing != nullptr) {
            Log::Warning("FEEDBACK: [" + GetName() + "] effect " + std::to_string(index) + " (" +
                         KindName(effect.kind) + ") has no " + missing + "; it is skipped");
        }
    }
}

/* HISTORY */

void FeedbackSet::Record(const FeedbackPlay& play) {
    // The 33rd play pushes out the first: the history stays at 32 entries while playCount_ goes on
    // to 33.
    if (history_.size() == HISTORY_CAPACITY) {
        history_.erase(history_.begin());
    }
    history_.push_back(play);
    ++playCount_;
}

void FeedbackSet::ClearHistory() {
    history_.clear();
    playCount_ = 0;
}

/* LIFECYCLE */

void FeedbackSet::Awake() {
    history_.reserve(HISTORY_CAPACITY);
    // Room for at least eight: a list of 3 reserves 8, a list of 12 reserves 12.
    runs_.reserve(std::max(feedbacks.size(), EFFECTS_RESERVED));
    // Clips load with the scene (once each), not at their first play in the middle of a level.
    for (const Feedback& effect : feedbacks) {
        if (effect.kind == FeedbackKind::Sound) {
            AudioSystem::Of(GetWorld()).Prepare(effect.clip);
        }
    }
}

void FeedbackSet::OnDisable() {
    StopFeedbacks();
}

void FeedbackSet::Describe(TypeInfo<FeedbackSet>& t) {
    t.Field("feedbacks", &FeedbackSet::feedbacks);
    // The cast picks the overload without parameters, as the bare name would be ambiguous; scene
    // actions thus play at the owner's position with intensity 1.
    t.Operation("PlayFeedbacks", static_cast<void (FeedbackSet::*)()>(&FeedbackSet::PlayFeedbacks));
    t.Operation("StopFeedbacks", &FeedbackSet::StopFeedbacks);
    t.Operation("Initialization", &FeedbackSet::Initialization);
}

void PlayIfSet(const Ref<FeedbackSet>& feedbacks) {
    if (FeedbackSet* set = feedbacks.Get()) {
        set->PlayFeedbacks();
    }
}

void PlayIfSet(const Ref<FeedbackSet>& feedbacks, glm::vec3 position, float intensity) {
    if (FeedbackSet* set = feedbacks.Get()) {
        set->PlayFeedbacks(position, intensity);
    }
}

// Takes the owner by reference, so Initialization's fallback to the set's own entity is not used
// on this path.
void InitializeIfSet(const Ref<FeedbackSet>& feedbacks, Entity& owner) {
    if (FeedbackSet* set = feedbacks.Get()) {
        set->Initialization(&owner);
    }
}

} // namespace sky::platform
