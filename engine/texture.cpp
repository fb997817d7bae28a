/*
 * Loads pictures, puts off decoding the packaged ones until their pixels are needed, and caches
 * the results. A texture gets its pixels from a decoded image, from encoded bytes still waiting,
 * or from a render target's read-back. Non-empty encoded bytes mark a picture as waiting, and
 * version numbers tell when a target's copy is stale.
 */
#include "engine/texture.h"

#include <sys/stat.h>

#include <unordered_set>

#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/parallel.h"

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
    // Marks the given pixels as current; the default 0 would differ from the starting version 1.
    texture->backendVersion = texture->version_;
    texture->readBack_ = readBack;
    return texture;
}

// The read version starts at 0 and the version at 1, so the first call always reads. Later calls
// read only after the version has moved. A kept straight copy is never overwritten from here.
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

namespace {
// The size must match the one already reported from the header, since callers may have laid out by
// it.
bool decodePackaged(const std::vector<std::uint8_t>& bytes, int width, int height, Image& out) {
    return decodeImage(bytes, out, kPackagedPictureLimits) && out.width == width && out.height == height;
}
}  // namespace

void Texture::takeDecoded(bool decoded, Image image) const {
    // Swapping releases the memory, which clear() need not do. Emptying the bytes also ends the
    // waiting state, so a failed decode is neither retried nor logged again, and width() and
    // height() now come from the image.
    std::vector<std::uint8_t>().swap(encoded_);
    image_ = decoded ? std::move(image) : Image{};
    if (!decoded) log("cannot decode picture %s", key_.c_str());
}

void Texture::decodeIfNeeded() const {
    if (encoded_.empty()) return;
    Image image;
    const bool decoded = decodePackaged(encoded_, width_, height_, image);
    takeDecoded(decoded, std::move(image));
}

void Texture::decodeWaiting(const std::vector<Texture*>& textures) {
    std::vector<const Texture*> waiting;
    std::unordered_set<const Texture*> seen;
    // A texture listed twice is taken once, so no two workers decode it and a failure is logged
    // once.
    for (const Texture* texture : textures)
        if (texture && !texture->encoded_.empty() && seen.insert(texture).second) waiting.push_back(texture);
    if (waiting.size() < 2) {
        for (const Texture* texture : waiting) texture->decodeIfNeeded();
        return;
    }
    // The pixel buffers are taken here, from the calling thread's heap, where the pictures
    // stay: buffers taken on short-lived threads would leave those threads' heaps behind.
    std::vector<Image> images(waiting.size());
    for (std::size_t i = 0; i < waiting.size(); ++i)
        images[i].rgba.reserve(std::size_t(waiting[i]->width_) * std::size_t(waiting[i]->height_) * 4);
    // Bytes rather than vector<bool>, whose packed bits would make workers writing neighbouring
    // results race.
    std::vector<unsigned char> decoded(waiting.size(), 0);
    runInParallel(waiting.size(), [&](std::size_t i) {
        decoded[i] = decodePackaged(waiting[i]->encoded_, waiting[i]->width_, waiting[i]->height_, images[i]);
    });
    // Back on the calling thread, in list order, which keeps the log order fixed.
    for (std::size_t i = 0; i < waiting.size(); ++i) waiting[i]->takeDecoded(decoded[i] != 0, std::move(images[i]));
}

namespace {
bool statFile(const std::string& path, long long& size, std::int64_t& modifiedNs) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    size = static_cast<long long>(st.st_size);
    // Whole nanoseconds: 3 s and 5 ns give 3000000005, so two writes within one second can still
    // be told apart.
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
        if (!readImageSize(bytes.data(), bytes.size(), width, height, kPackagedPictureLimits)) {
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
    if (isFile && files().isOwnFile(nameOrPath)) {
        // The run's own version may live only in memory, where size and time tell nothing.
        entries_.erase(nameOrPath);
        return loadTextureUncached(nameOrPath);
    }
    long long size = -1;
    std::int64_t modified = 0;
    // Checked before the lookup, so a deleted file also loses its cached texture.
    if (isFile && !statFile(nameOrPath, size, modified)) {
        entries_.erase(nameOrPath);
        log("cannot read picture %s", nameOrPath.c_str());
        return nullptr;
    }
    auto it = entries_.find(nameOrPath);
    if (it != entries_.end()) {
        // Packaged names match on name alone; their size stays -1 and is not compared.
        if (!isFile || (it->second.fileSize == size && it->second.modifiedNs == modified)) return it->second.texture;
        entries_.erase(it);  // the file changed: read it again
    }
    TexturePtr texture = loadTextureUncached(nameOrPath);
    if (!texture) return nullptr;
    // Size and time were taken before the read, so a change made in between shows as a mismatch on
    // the next call.
    entries_[nameOrPath] = Entry{texture, size, modified};
    return texture;
}

TexturePtr TextureCache::get(const std::string& nameOrPath) const {
    auto it = entries_.find(nameOrPath);
    return it == entries_.end() ? nullptr : it->second.texture;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A count of 1 is the cache's own reference.
        if (it->second.texture.use_count() == 1) it = entries_.erase(it);
        else ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& nameOrPath) { entries_.erase(nameOrPath); }

}  // namespace engine
