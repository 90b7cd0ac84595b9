/*
 * Serves content files from a folder or from memory, reporting failure through a status instead of
 * throwing its own errors. The disk reader checks existence, kind and size before it opens a file;
 * the memory one only looks up its map and compares the size.
 */
#include "platform/scenefile/ContentSource.h"

#include <fstream>
#include <system_error>

#include "platform/scenefile/ContentPath.h"

namespace sky::platform {

ContentFile DirectoryContent::Read(const std::string& path, std::size_t maxBytes) const {
    // `path` must be relative, since joining an absolute path would replace root_ altogether.
    const std::filesystem::path file = root_ / path;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::exists(status)) {
        return {ContentFile::Status::Missing, {}};
    }
    if (!std::filesystem::is_regular_file(status)) {
        return {ContentFile::Status::Unreadable, {}};
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        return {ContentFile::Status::Unreadable, {}};
    }
    // Checked before the buffer is allocated; a file of exactly maxBytes still passes.
    if (size > maxBytes) {
        return {ContentFile::Status::TooLarge, {}};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {ContentFile::Status::Unreadable, {}};
    }
    ContentFile read{ContentFile::Status::Ok, std::string(static_cast<std::size_t>(size), '\0')};
    in.read(read.text.data(), static_cast<std::streamsize>(size));
    // The file may have changed size between the two looks: keep what was really read.
    read.text.resize(static_cast<std::size_t>(in.gcount()));
    // A file that shrank from 100 bytes to 60 sets only the eof and fail bits, so it still returns
    // Ok with 60 bytes; bad() singles out a real read error.
    if (in.bad()) {
        return {ContentFile::Status::Unreadable, {}};
    }
    return read;
}

std::filesystem::path DirectoryContent::FindRoot(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(file, error);
    const std::filesystem::path start = (error ? file : absolute).parent_path();
    for (std::filesystem::path folder = start; !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::is_regular_file(folder / "layers.json", error)) {
            return folder;
        }
        // The parent of a filesystem root is that root itself, so without this stop the climb
        // would never end.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return start;
}

std::string DirectoryContent::DisplayName(const std::string& path) const {
    return (root_ / path).generic_string();
}

void MemoryContent::Add(const std::string& path, std::string text) {
    files_[NormaliseContentPath(path).value_or(path)] = std::move(text);
}

ContentFile MemoryContent::Read(const std::string& path, std::size_t maxBytes) const {
    // Add normalises its key but this lookup does not, so `path` must arrive normalised.
    const auto it = files_.find(path);
    if (it == files_.end()) {
        return {ContentFile::Status::Missing, {}};
    }
    if (it->second.size() > maxBytes) {
        return {ContentFile::Status::TooLarge, {}};
    }
    return {ContentFile::Status::Ok, it->second};
}

} // namespace sky::platform
