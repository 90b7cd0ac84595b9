// Sound clips for tests: a folder of its own per test under the build's test directory, and
// short generated WAV files (or damaged ones) in it, so the audio model reads real files.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/audio/PcmClip.h"
#include "platform/audio/WavFile.h"

namespace sky::testing {

// An empty folder named after the running test.
inline std::filesystem::path FreshClipFolder() {
    const char* root = std::getenv("TEST_TMPDIR");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path folder = std::filesystem::path(root != nullptr ? root : "/tmp") /
                                   (std::string("clips-") + test->test_suite_name() + "-" + test->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// `seconds` of a 440 Hz tone at 22050 Hz.
inline platform::PcmClip ToneClip(double seconds = 0.5) {
    platform::PcmClip clip;
    clip.sampleRate = 22050;
    clip.samples.resize(static_cast<std::size_t>(seconds * clip.sampleRate));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] =
            static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / 22050.0));
    }
    return clip;
}

inline void WriteToneClip(const std::filesystem::path& folder, std::string_view name, double seconds = 0.5) {
    ASSERT_TRUE(platform::WriteWavFile(folder / name, ToneClip(seconds)));
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace sky::testing
