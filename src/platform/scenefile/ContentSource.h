// Where content files come from: a folder on disk for the game and the tools, or files held in
// memory for tests and the fuzzer. Paths are normalised content paths (ContentPath.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

namespace sky::platform {

struct ContentFile {
    enum class Status { Ok, Missing, TooLarge, Unreadable };
    Status status = Status::Missing;
    std::string text;
};

class ContentSource {
public:
    virtual ~ContentSource() = default;

    // The file's whole text; TooLarge (and no text) beyond `maxBytes`.
    [[nodiscard]] virtual ContentFile Read(const std::string& path, std::size_t maxBytes) const = 0;
    // How messages name the file: the path on disk for a folder, the content path otherwise.
    [[nodiscard]] virtual std::string DisplayName(const std::string& path) const { return path; }
};

// Files under one folder: "templates/Weapon.json" is <root>/templates/Weapon.json.
class DirectoryContent final : public ContentSource {
public:
    explicit DirectoryContent(std::filesystem::path root) : root_(std::move(root)) {}

    [[nodiscard]] ContentFile Read(const std::string& path, std::size_t maxBytes) const override;
    [[nodiscard]] std::string DisplayName(const std::string& path) const override;
    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

    // The content root a file on disk belongs to: the nearest folder above it that holds
    // layers.json (the project's marker of its content root), else the file's own folder.
    [[nodiscard]] static std::filesystem::path FindRoot(const std::filesystem::path& file);

private:
    std::filesystem::path root_;
};

// Files held as text, by content path.
class MemoryContent final : public ContentSource {
public:
    // Adds or replaces a file; `path` is normalised first (an unusable path is stored as given,
    // so that looking it up fails the way a missing file does).
    void Add(const std::string& path, std::string text);

    [[nodiscard]] ContentFile Read(const std::string& path, std::size_t maxBytes) const override;

private:
    std::map<std::string, std::string, std::less<>> files_;
};

} // namespace sky::platform
