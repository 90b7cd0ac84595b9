// Reading a sprite's file through the content source, decoding it with stb_image and uploading it
// as a clamped, linearly filtered texture.
#include "platform/backend/gl/SpriteTextures.h"

#include <limits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "platform/core/Log.h"
#include "platform/scenefile/ContentPath.h"
#include "platform/scenefile/ContentSource.h"

namespace sky::platform {

namespace {

// A PNG of the largest side allowed, uncompressed, with room for its headers.
constexpr std::size_t MaxSpriteBytes =
    static_cast<std::size_t>(SpriteTextures::MaxSide) * SpriteTextures::MaxSide * 4 + 64 * 1024;

// Load asks only about a status other than Ok, so Ok merely completes the switch and shares the
// wording of Unreadable.
const char* WhyUnread(ContentFile::Status status) {
    switch (status) {
    case ContentFile::Status::Missing:
        return "no such file";
    case ContentFile::Status::TooLarge:
        return "file too large for a sprite";
    case ContentFile::Status::Unreadable:
    case ContentFile::Status::Ok:
        break;
    }
    return "file cannot be read";
}

} // namespace

// Every failure returns before the size and pixels are filled in, so a picture with an error has
// width and height 0 and no bytes. Load relies on this and tests the error alone.
DecodedPicture SpriteTextures::DecodePng(const std::string& bytes) {
    DecodedPicture picture;
    // stb_image takes the length as an int, so a larger size would be changed by the cast below.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        picture.error = "file too large for a sprite";
        return picture;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size is checked before anything is decoded, so a damaged header cannot ask for a
    // huge buffer.
    if (stbi_info_from_memory(data, length, &width, &height, &channels) == 0) {
        picture.error = std::string("not a PNG picture (") + stbi_failure_reason() + ")";
        return picture;
    }
    // 1024 x 1024 passes and 1025 x 1 does not, which bounds the decoded pixels at 4,194,304
    // bytes.
    if (width > MaxSide || height > MaxSide) {
        picture.error = "picture is " + std::to_string(width) + " x " + std::to_string(height) +
                        ", larger than " + std::to_string(MaxSide) + " on a side";
        return picture;
    }
    // The final 4 asks for RGBA whatever the file holds. channels still receives the file's own
    // count, so buffer sizes must use 4 and not channels.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        picture.error = std::string("damaged PNG picture (") + stbi_failure_reason() + ")";
        return picture;
    }
    picture.width = width;
    picture.height = height;
    // Widening the width first makes the whole product a std::size_t. The pixels are copied
    // because stb's buffer is ours to free.
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return picture;
}

// The key is the name as given, not the normalised path, so two spellings of one path load
// separately. Entries are never dropped or retried, also not by SetSource, so the source has to be
// set before a sprite is first looked up.
GLuint SpriteTextures::Find(const std::string& sprite) {
    if (sprite.empty()) {
        return 0;
    }
    auto found = textures_.find(sprite);
    if (found == textures_.end()) {
        found = textures_.emplace(sprite, Load(sprite)).first;
    }
    return found->second.Id();
}

GlTexture SpriteTextures::Load(const std::string& sprite) const {
    const std::optional<std::string> path = NormaliseContentPath(sprite);
    if (!path) {
        Log::Error("sprite \"", sprite,
                   "\": not a path inside the content folder; drawn as a plain rectangle");
        return {};
    }
    if (source_ == nullptr) {
        Log::Error("sprite \"", sprite, "\": no content folder to load it from; drawn as a plain rectangle");
        return {};
    }
    const ContentFile file = source_->Read(*path, MaxSpriteBytes);
    const std::string shown = source_->DisplayName(*path);
    if (file.status != ContentFile::Status::Ok) {
        Log::Error(shown, ": sprite \"", sprite, "\": ", WhyUnread(file.status),
                   "; drawn as a plain rectangle");
        return {};
    }
    const DecodedPicture picture = DecodePng(file.text);
    if (!picture.error.empty()) {
        Log::Error(shown, ": sprite \"", sprite, "\": ", picture.error, "; drawn as a plain rectangle");
        return {};
    }
    // The new texture stays bound when this returns, so a first Find changes the GL texture
    // binding and a caller must bind what it draws with afterwards.
    GlTexture texture = MakeTexture();
    gl.BindTexture(GL_TEXTURE_2D, texture.Id());
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  picture.rgba.data());
    // No mipmaps are uploaded, and GL's default minifying filter needs them: without this line the
    // texture would be incomplete and not sample as the picture.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GL repeats by default, and linear filtering would then bleed the opposite edge into the
    // border.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

} // namespace sky::platform
