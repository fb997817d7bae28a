#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image.h"

namespace engine {

// Pixels a sprite shows. Shared: a texture lives while any sprite, cache entry or render
// texture holds it.
class Texture {
public:
    Texture(Image image, std::string key);
    // A picture whose pixels are decoded on first use: sizes come from its header, so scenes
    // that are never drawn (headless play) never pay for decoding.
    static std::shared_ptr<Texture> fromEncoded(std::vector<std::uint8_t> encoded, int width, int height,
                                                std::string key);
    // A render target's texture (renderer.h): its pixels live in the drawing back end's cache
    // (`pixels`, in its own form), and image() gets them through `readBack` when asked, unless a
    // straight copy is kept.
    using ReadBack = void (*)(const Texture& texture, Image& out);
    static std::shared_ptr<Texture> forTarget(int width, int height, std::shared_ptr<void> pixels, ReadBack readBack);

    int width() const { return encoded_.empty() && !readBack_ ? image_.width : width_; }
    int height() const { return encoded_.empty() && !readBack_ ? image_.height : height_; }
    const std::string& key() const { return key_; }
    // The pixels (empty when a lazily decoded picture turns out unreadable).
    const Image& image() const {
        if (readBack_) readBackIfNeeded();
        else decodeIfNeeded();
        return image_;
    }
    // Write access to the pixels; bumps the version so drawing caches notice. A render target
    // keeps its straight copy from then on.
    Image& mutableImage() {
        if (readBack_) keepStraightCopy();
        decodeIfNeeded();
        ++version_;
        return image_;
    }
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

    // Decodes the pictures among `textures` that still wait for their first use, several at
    // once; what each decodes to, and what is logged, in the order given, are as one by one.
    static void decodeWaiting(const std::vector<Texture*>& textures);

    // --- render targets ---
    bool isTarget() const { return readBack_ != nullptr; }
    // The straight copy a target keeps in step with its pixels once it needs one (colour masks
    // keep the straight colour exactly); null while it has none.
    Image* straightCopy() { return straightKept_ ? &image_ : nullptr; }
    // Starts the straight copy from the pixels as they are now.
    Image& keepStraightCopy();

    // A cache slot a drawing back end may use (its own pixel form of the image).
    std::shared_ptr<void> backendCache;
    std::uint64_t backendVersion = 0;

private:
    void decodeIfNeeded() const;
    void takeDecoded(bool decoded, Image image) const;
    void readBackIfNeeded() const;

    mutable Image image_;
    mutable std::vector<std::uint8_t> encoded_;
    int width_ = 0;
    int height_ = 0;
    std::string key_;
    std::uint64_t version_ = 1;
    ReadBack readBack_ = nullptr;
    bool straightKept_ = false;
    mutable std::uint64_t readVersion_ = 0;  // the version image_ was read back at
};
using TexturePtr = std::shared_ptr<Texture>;

// Textures by packaged name or absolute path. A writable-folder file whose size or modification
// time changed is read again; one of the run's own files (FileUtils::startOwnFile) is read
// afresh each time and not kept.
class TextureCache {
public:
    // Null (and logged) when the picture cannot be read or decoded.
    TexturePtr addImage(const std::string& nameOrPath);
    TexturePtr get(const std::string& nameOrPath) const;
    // Drops the textures that nothing but the cache uses.
    void removeUnusedTextures();
    void removeTextureForKey(const std::string& nameOrPath);
    void removeAll() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        TexturePtr texture;
        long long fileSize = -1;
        std::int64_t modifiedNs = 0;
    };
    std::unordered_map<std::string, Entry> entries_;
};

// Decodes a picture file without the cache (for files the game wants fresh every time).
TexturePtr loadTextureUncached(const std::string& nameOrPath);

}  // namespace engine
