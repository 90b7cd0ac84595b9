// Installing the analytics file on a world the way the game's runs do: the JSON-lines sink,
// stamped with the world's game time, behind the player's stored switch. Depends on the
// analytics service, its file sink and the world's settings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/services/JsonLinesAnalytics.h"

namespace sky::platform {

class World;

struct FileAnalyticsSetup {
    // The file reports are appended to; JsonLinesAnalytics::DefaultPath() for a player's game.
    std::filesystem::path path;
    // Stored int setting that turns the reports off when 0 (missing counts as on); empty: no
    // switch.
    std::string switchKey;
    // Whether reports carry the wall-clock time too (see JsonLinesOptions).
    bool wallClock = true;
    std::uintmax_t rotateBytes = JsonLinesOptions::DefaultRotateBytes;
};

// Replaces the world's analytics sink. The switch is read from the world's settings at every
// report, so it follows the settings panel during play.
void InstallFileAnalytics(World& world, const FileAnalyticsSetup& setup);

} // namespace sky::platform
