/*
 * Flips a stored on/off choice and mirrors it on a label. The setting is the only state: Toggle
 * inverts what IsOn reads, stores it and passes the new value to Show, while Awake shows the
 * stored value without writing.
 */
#include "ui/ShareStatsToggle.h"

#include "platform/core/TypeInfo.h"
#include "platform/core/World.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Text.h"

namespace sky::ui {

using namespace platform;

bool ShareStatsToggle::IsOn() const {
    return GetWorld().GetSettings().GetInt(SHARE_STATS_KEY, 1) != 0;
}

void ShareStatsToggle::Toggle() {
    const bool on = !IsOn();
    GetWorld().GetSettings().SetInt(SHARE_STATS_KEY, on ? 1 : 0);
    Show(on);
}

std::string ShareStatsToggle::LabelText(bool on) {
    return on ? "Share play statistics: On" : "Share play statistics: Off";
}

void ShareStatsToggle::Show(bool on) {
    // Only the display depends on the label; Toggle has already stored the choice.
    if (Text* text = label.Get()) {
        text->text = LabelText(on);
    }
}

void ShareStatsToggle::Awake() {
    Show(IsOn());
}

void ShareStatsToggle::Describe(TypeInfo<ShareStatsToggle>& t) {
    t.Field("label", &ShareStatsToggle::label);
    t.Operation("Toggle", &ShareStatsToggle::Toggle);
}

} // namespace sky::ui
