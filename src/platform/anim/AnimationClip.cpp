/*
 * Binds members to the field names they are described under, from a clip down through its events
 * and tracks to a track's keys. The strings stand apart from the member names, so renaming a
 * member does not rename its field. No values are checked here; a track's path is looked up only
 * when an animator binds.
 */
#include "platform/anim/AnimationClip.h"

namespace sky::platform {

void AnimationEvent::Describe(TypeInfo<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time);
    t.Field("operation", &AnimationEvent::operation);
    t.Field("argument", &AnimationEvent::argument);
}

void TransformKey::Describe(TypeInfo<TransformKey>& t) {
    t.Field("time", &TransformKey::time);
    t.Field("position", &TransformKey::position);
    t.Field("rotation", &TransformKey::rotation);
}

void TransformTrack::Describe(TypeInfo<TransformTrack>& t) {
    t.Field("path", &TransformTrack::path);
    t.Field("animatePosition", &TransformTrack::animatePosition);
    t.Field("animateRotation", &TransformTrack::animateRotation);
    t.Field("keys", &TransformTrack::keys);
}

void AnimationClip::Describe(TypeInfo<AnimationClip>& t) {
    t.Field("name", &AnimationClip::name);
    t.Field("length", &AnimationClip::length);
    t.Field("loop", &AnimationClip::loop);
    t.Field("events", &AnimationClip::events);
    t.Field("tracks", &AnimationClip::tracks);
}

} // namespace sky::platform
