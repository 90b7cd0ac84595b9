// PointsNotifier: raises points notices from the scene, so that a binding or a button can add
// points or pay out coins ("every point of a won level is a coin") without game code.
// Depends on the event bus.
#pragma once

#include "platform/core/Component.h"

namespace sky::platform {

class PointsNotifier : public Component {
public:
    // A notice of kind Add, Set or AddCoin with `amount`; amounts of 0 or less raise nothing
    // for the two adds.
    void AddPoints(int amount);
    void SetPoints(int amount);
    void AddCoins(int amount);

    static void Describe(TypeInfo<PointsNotifier>& t);
};

} // namespace sky::platform
