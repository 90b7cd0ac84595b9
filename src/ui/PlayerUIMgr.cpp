/*
 * Fills a world text with a name that is either drawn at random in Start or read from the
 * settings. Start and every section start share ShowStored for the second case, so a changed
 * setting reaches a label that already exists.
 */
#include "ui/PlayerUIMgr.h"

#include "flow/GameEvents.h"
#include "platform/core/World.h"
#include "platform/ui/WorldText.h"
#include "ui/RandomNameGenerator.h"
#include "ui/StoredPlayerName.h"

namespace sky::ui {

using namespace platform;

void PlayerUIMgr::OnEnable() {
    Subscribe<&PlayerUIMgr::OnSectionStart>(flow::GameEvents::SectionStart);
}

void PlayerUIMgr::Start() {
    WorldText* label = NamePlayerTMP.Get();
    if (label == nullptr) {
        return;
    }
    // The stored name wins when both flags are set, which matters because SetRandomName defaults
    // to true.
    if (ShowStoredName) {
        ShowStored();
    } else if (SetRandomName) {
        label->text = RandomNameGenerator::CreateFirstName(GetWorld().GetRandom());
    }
}

void PlayerUIMgr::OnSectionStart() {
    // A randomly drawn name is left alone here, so it survives section starts.
    if (ShowStoredName) {
        ShowStored();
    }
}

void PlayerUIMgr::ShowStored() {
    if (WorldText* label = NamePlayerTMP.Get()) {
        label->text = StoredPlayerName(GetWorld().GetSettings());
    }
}

void PlayerUIMgr::Describe(TypeInfo<PlayerUIMgr>& t) {
    t.Field("NamePlayerTMP", &PlayerUIMgr::NamePlayerTMP);
    t.Field("SetRandomName", &PlayerUIMgr::SetRandomName);
    t.Field("ShowStoredName", &PlayerUIMgr::ShowStoredName);
}

} // namespace sky::ui
