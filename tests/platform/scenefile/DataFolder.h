// The scene file tests' content root (data/ beside this file), on disk or copied into memory so
// that a test can add or replace files beside the real ones.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/scenefile/ContentSource.h"

namespace sky::platform::scenetest {

inline std::filesystem::path DataFolder() {
    return std::filesystem::path(__FILE__).parent_path() / "data";
}

inline std::unique_ptr<MemoryContent> DataInMemory() {
    auto content = std::make_unique<MemoryContent>();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataFolder())) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            content->Add(std::filesystem::relative(entry.path(), DataFolder()).generic_string(), text.str());
        }
    }
    return content;
}

} // namespace sky::platform::scenetest
