// ShareStatsToggle: the settings panel's switch for the play statistics the game keeps on this
// machine (level starts and finishes in the data directory's analytics file). It stores the
// choice and shows it on its label; the game's runs read the stored key before every report.
// Depends on stored settings and the interface text.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class Text;
} // namespace sky::platform

namespace sky::ui {

class ShareStatsToggle final : public platform::Component {
public:
    // Stored settings key of the choice: an int, 0 off, anything else on; missing is on.
    static constexpr std::string_view SHARE_STATS_KEY = "ShareStats";

    /* SETTINGS */
    // Shows the choice ("Share play statistics: On"); optional.
    platform::Ref<platform::Text> label;

    /* OPERATIONS — the panel's button */
    // Turns the statistics off when on and on when off; stored at once.
    void Toggle();
    [[nodiscard]] bool IsOn() const;

    // Shows the stored choice before the panel is first drawn.
    void Awake() override;

    static void Describe(platform::TypeInfo<ShareStatsToggle>& t);

    // The label's text for a choice.
    [[nodiscard]] static std::string LabelText(bool on);

private:
    void Show(bool on);
};

} // namespace sky::ui
