/*
 * Turns calls from scene bindings into PointsEvent notices on the world's bus and keeps no total
 * itself.
 */
#include "platform/kit/PointsNotifier.h"

#include "platform/core/World.h"
#include "platform/events/PointsEvent.h"

namespace sky::platform {

void PointsNotifier::AddPoints(int amount) {
    if (amount > 0) {
        GetWorld().Events().Raise(PointsEvent{PointsMethod::Add, amount});
    }
}

void PointsNotifier::SetPoints(int amount) {
    // Unlike the adds, not filtered: 0 is a valid total, so SetPoints(0) resets the score.
    GetWorld().Events().Raise(PointsEvent{PointsMethod::Set, amount});
}

void PointsNotifier::AddCoins(int amount) {
    if (amount > 0) {
        // PointsManager ignores this kind, so paying coins leaves the point total unchanged.
        GetWorld().Events().Raise(PointsEvent{PointsMethod::AddCoin, amount});
    }
}

void PointsNotifier::Describe(TypeInfo<PointsNotifier>& t) {
    t.Operation("AddPoints", &PointsNotifier::AddPoints);
    t.Operation("SetPoints", &PointsNotifier::SetPoints);
    t.Operation("AddCoins", &PointsNotifier::AddCoins);
}

} // namespace sky::platform
