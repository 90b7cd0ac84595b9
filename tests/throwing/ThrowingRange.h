// ThrowingRange: the fixture of the throwing tests: the game's own thrower and weapon templates
// from content/, a weapon registry (fever knife, knife, knife), solid ground, and helpers to add
// throwers, tagged volumes and scripted presses. Real physics and the real thrower animator.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/scenefile/ContentLibrary.h"
#include "support/TestWorld.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::throwing {

class ThrowingRange : public testing::TestWorld {
protected:
    ThrowingRange();

    // A thrower from the template at `position`, named (the player is "Player", tagged so too),
    // with `tune` applied to it before it wakes. It starts (first weapon in hand) next frame.
    ThrowController& AddThrower(const std::string& name, glm::vec3 position, bool ai,
                                const std::function<void(platform::Entity&)>& tune = {});
    ThrowController& AddPlayer(const std::function<void(platform::Entity&)>& tune = {}) {
        return AddThrower("Player", glm::vec3(0.0f), false, tune);
    }
    // A static box volume with this tag (a trigger unless `solid`).
    platform::Entity& AddVolume(const std::string& tag, glm::vec3 center, glm::vec3 size, bool solid = false);
    // The registry's knife (index 1 and 2) and fever knife (index 0), to tune before throwers wake.
    [[nodiscard]] WeaponScript& Knife() const;
    [[nodiscard]] WeaponScript& FeverKnife() const;

    void RaiseEvent(std::string_view name, std::string_view value = {});
    // "SectionStart" with no value: everyone may throw.
    void Unlock() { RaiseEvent("SectionStart"); }
    // Presses in the next frame and releases `holdFrames` frames after it.
    void HoldAndRelease(int holdFrames);
    // Steps until `thrower` has launched a weapon (the referenced one has left the hand) and
    // returns that weapon, or null when none left within `maxFrames`.
    platform::Entity* StepUntilLaunch(ThrowController& thrower, int maxFrames = 120);
    // Steps until the thrower's weapon cycle is back to a weapon in the hand with no pull.
    bool StepUntilHeld(ThrowController& thrower, int maxFrames = 240);

    [[nodiscard]] static bool InHand(const ThrowController& thrower, const platform::Entity& weapon);
    [[nodiscard]] static bool ModelShown(const platform::Entity& weapon);

    platform::ContentLibrary library;
    platform::Ref<platform::Entity> throwerTemplate;
    platform::Ref<platform::Entity> knifeTemplate;
    platform::Ref<platform::Entity> feverKnifeTemplate;
};

} // namespace sky::throwing
