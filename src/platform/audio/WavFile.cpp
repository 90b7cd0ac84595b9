/*
 * Converts between WAV bytes and PcmClip, with the file functions as thin wrappers around the byte
 * ones. DecodeWav walks the chunks in file order, needs the format chunk before the sound data,
 * skips chunks it does not know and returns at the first data chunk. Each refusal goes through
 * Fail, which leaves the clip empty and gives the reason. EncodeWav writes one fixed layout, a
 * 44-byte header and then mono samples.
 */
#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace sky::platform {

namespace {

// Longest clip accepted, in samples: a minute at 48 kHz stereo. A header claiming more is damage,
// not a sound effect.
constexpr std::uint32_t MAX_DATA_BYTES = 48000u * 60u * 4u;
constexpr std::uint16_t PCM_FORMAT = 1;

// WAV numbers are little-endian. Each byte is widened before its shift, so a high top byte cannot
// overflow a signed int.
std::uint32_t ReadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint16_t ReadU16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    for (const char c : tag) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

// Compares exactly four bytes, so both sides must have that many; this is why the format tag is
// written with a trailing space.
bool TagIs(const std::uint8_t* at, std::string_view tag) {
    return std::memcmp(at, tag.data(), 4) == 0;
}

WavReadResult Fail(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

} // namespace

WavReadResult DecodeWav(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || !TagIs(bytes.data(), "RIFF") || !TagIs(bytes.data() + 8, "WAVE")) {
        return Fail("not a RIFF/WAVE file");
    }
    std::uint16_t channels = 0;
    std::uint16_t bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; fewer left over at the end of the file are ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = ReadU32(chunk + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction, which cannot wrap because the loop condition keeps body within
        // the file. Later reads inside the chunk rely on this check.
        if (size > bytes.size() - body) {
            return Fail("truncated: a chunk runs past the end of the file");
        }
        if (TagIs(chunk, "fmt ")) {
            // The fields read below end at byte 16 of the body; longer format chunks are accepted
            // and their extra bytes skipped.
            if (size < 16) {
                return Fail("format chunk too short");
            }
            const std::uint16_t format = ReadU16(bytes.data() + body);
            channels = ReadU16(bytes.data() + body + 2);
            rate = ReadU32(bytes.data() + body + 4);
            bits = ReadU16(bytes.data() + body + 14);
            if (format != PCM_FORMAT || bits != 16 || (channels != 1 && channels != 2) || rate < 1000 ||
                rate > 192000) {
                return Fail("not 16-bit PCM in one or two channels (format " + std::to_string(format) + ", " +
                            std::to_string(bits) + " bits, " + std::to_string(channels) + " channels, " +
                            std::to_string(rate) + " Hz)");
            }
            haveFormat = true;
        } else if (TagIs(chunk, "data")) {
            if (!haveFormat) {
                return Fail("sound data before its format chunk");
            }
            if (size > MAX_DATA_BYTES) {
                return Fail("sound data of " + std::to_string(size) + " bytes is longer than a minute");
            }
            // The format check has left channels at 1 or 2, so the divisions here never meet zero.
            const std::size_t frameBytes = 2u * channels;
            // A partial frame at the end is dropped: 10 bytes of stereo give 2 frames of 4 bytes.
            const std::size_t frames = size / frameBytes;
            if (frames == 0) {
                return Fail("no samples");
            }
            PcmClip clip;
            clip.sampleRate = static_cast<int>(rate);
            clip.samples.resize(frames);
            for (std::size_t frame = 0; frame < frames; ++frame) {
                const std::uint8_t* sample = bytes.data() + body + frame * frameBytes;
                int sum = 0;
                for (std::uint16_t channel = 0; channel < channels; ++channel) {
                    sum += static_cast<std::int16_t>(ReadU16(sample + 2u * channel));
                }
                // The channels are averaged in int, so two loud ones cannot overflow: 30000 and
                // 20000 give 25000.
                clip.samples[frame] = static_cast<std::int16_t>(sum / channels);
            }
            return {std::move(clip), ""};
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1u);
    }
    return Fail(haveFormat ? "no sound data" : "no format chunk");
}

WavReadResult ReadWavFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail("no such file, or it cannot be read");
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return DecodeWav(bytes);
}

std::vector<std::uint8_t> EncodeWav(const PcmClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2u);
    std::vector<std::uint8_t> out;
    out.reserve(44u + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data header make 36.
    PutU32(out, 36u + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, PCM_FORMAT);
    PutU16(out, 1);
    PutU32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame: one channel of two bytes.
    PutU32(out, static_cast<std::uint32_t>(clip.sampleRate) * 2u);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (const std::int16_t sample : clip.samples) {
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

bool WriteWavFile(const std::filesystem::path& path, const PcmClip& clip) {
    const std::vector<std::uint8_t> bytes = EncodeWav(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write that fails only then still shows in the
    // result. A failed open also leaves the stream in a failed state.
    out.close();
    return static_cast<bool>(out);
}

} // namespace sky::platform
