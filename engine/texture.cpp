#include "engine/texture.h"

#include <sys/stat.h>

#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

Texture::Texture(Image image, std::string key) : image_(std::move(image)), key_(std::move(key)) {}

std::shared_ptr<Texture> Texture::fromEncoded(std::vector<std::uint8_t> encoded, int width, int height,
                                              std::string key) {
    auto texture = std::make_shared<Texture>(Image{}, std::move(key));
    texture->encoded_ = std::move(encoded);
    texture->width_ = width;
    texture->height_ = height;
    return texture;
}

std::shared_ptr<Texture> Texture::forTarget(int width, int height, std::shared_ptr<void> pixels, ReadBack readBack) {
    auto texture = std::make_shared<Texture>(Image{}, std::string());
    texture->width_ = width;
    texture->height_ = height;
    texture->backendCache = std::move(pixels);
    texture->backendVersion = texture->version_;
    texture->readBack_ = readBack;
    return texture;
}

void Texture::readBackIfNeeded() const {
    if (straightKept_ || readVersion_ == version_) return;
    readBack_(*this, image_);
    readVersion_ = version_;
}

Image& Texture::keepStraightCopy() {
    if (readBack_ && !straightKept_) {
        readBack_(*this, image_);  // also while drawing, when the version has not moved yet
        straightKept_ = true;
    }
    return image_;
}

void Texture::decodeIfNeeded() const {
    if (encoded_.empty()) return;
    std::vector<std::uint8_t> bytes;
    bytes.swap(encoded_);
    if (!decodeImage(bytes, image_) || image_.width != width_ || image_.height != height_) {
        image_ = Image{};
        log("cannot decode picture %s", key_.c_str());
    }
}

namespace {
bool statFile(const std::string& path, long long& size, std::int64_t& modifiedNs) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    size = static_cast<long long>(st.st_size);
    modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return true;
}
}  // namespace

TexturePtr loadTextureUncached(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    std::vector<std::uint8_t> bytes = files().read(nameOrPath);
    if (bytes.empty()) {
        log("cannot read picture %s", nameOrPath.c_str());
        return nullptr;
    }
    // Packaged pictures are decoded when first drawn; files the game wrote are decoded now, so a
    // damaged one is refused at once.
    if (!FileUtils::isAbsolute(nameOrPath)) {
        int width = 0;
        int height = 0;
        if (!readImageSize(bytes.data(), bytes.size(), width, height)) {
            log("cannot decode picture %s", nameOrPath.c_str());
            return nullptr;
        }
        return Texture::fromEncoded(std::move(bytes), width, height, nameOrPath);
    }
    Image image;
    if (!decodeImage(bytes, image)) {
        log("cannot decode picture %s", nameOrPath.c_str());
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(image), nameOrPath);
}

TexturePtr TextureCache::addImage(const std::string& nameOrPath) {
    const bool isFile = FileUtils::isAbsolute(nameOrPath);
    long long size = -1;
    std::int64_t modified = 0;
    if (isFile && !statFile(nameOrPath, size, modified)) {
        entries_.erase(nameOrPath);
        log("cannot read picture %s", nameOrPath.c_str());
        return nullptr;
    }
    auto it = entries_.find(nameOrPath);
    if (it != entries_.end()) {
        if (!isFile || (it->second.fileSize == size && it->second.modifiedNs == modified)) return it->second.texture;
        entries_.erase(it);  // the file changed: read it again
    }
    TexturePtr texture = loadTextureUncached(nameOrPath);
    if (!texture) return nullptr;
    entries_[nameOrPath] = Entry{texture, size, modified};
    return texture;
}

TexturePtr TextureCache::get(const std::string& nameOrPath) const {
    auto it = entries_.find(nameOrPath);
    return it == entries_.end() ? nullptr : it->second.texture;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.use_count() == 1) it = entries_.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& nameOrPath) { entries_.erase(nameOrPath); }

}  // namespace engine
