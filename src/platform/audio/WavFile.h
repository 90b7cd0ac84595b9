// WAV files: reading a RIFF/WAVE file of 16-bit PCM (mono, or stereo mixed down to mono) into a
// PcmClip, and writing a PcmClip as one. Plain file I/O, no device; a file that cannot be used
// comes back with the reason, for the one line the audio model logs about it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace sky::platform {

struct WavReadResult {
    // Empty when the file could not be used.
    std::optional<PcmClip> clip;
    // Why not, in a few words ("no such file", "not a RIFF/WAVE file", ...).
    std::string error;
};

[[nodiscard]] WavReadResult ReadWavFile(const std::filesystem::path& path);
// The same from bytes already in memory.
[[nodiscard]] WavReadResult DecodeWav(const std::vector<std::uint8_t>& bytes);

// The clip as the bytes of a mono 16-bit PCM WAV file.
[[nodiscard]] std::vector<std::uint8_t> EncodeWav(const PcmClip& clip);
// False when the file could not be written completely.
[[nodiscard]] bool WriteWavFile(const std::filesystem::path& path, const PcmClip& clip);

} // namespace sky::platform
