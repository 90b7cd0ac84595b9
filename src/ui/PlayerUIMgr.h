// PlayerUIMgr: the name label of one thrower, a world text that rides over it. An opponent's
// label draws a random name when the level scene starts; the player's shows the stored name,
// read again at every level start so a name typed in the menus shows in the next level. The
// ranking board lists the throwers by these texts. Depends on the world text, the stored
// settings, the world's Random and the event names.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class WorldText;
} // namespace sky::platform

namespace sky::ui {

class PlayerUIMgr final : public platform::Component {
public:
    /* SETTINGS */
    // The label; without one the component leaves everything alone.
    platform::Ref<platform::WorldText> NamePlayerTMP;
    // Draw a two-syllable name at start (opponents). Usually true.
    bool SetRandomName = true;
    // Show the stored player name ("CurPlayer") instead, at start and at every level start.
    // Usually false; true on the player's thrower only.
    bool ShowStoredName = false;

    /* LIFECYCLE */
    // Hears "SectionStart" while active, for the stored name.
    void OnEnable() override;
    void Start() override;

    static void Describe(platform::TypeInfo<PlayerUIMgr>& t);

private:
    void OnSectionStart();
    void ShowStored();
};

} // namespace sky::ui
