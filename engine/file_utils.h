#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Packaged assets live in the asset folder and are named relative to it; files the game writes
// live in the writable folder and are named by absolute path.
class FileUtils {
public:
    FileUtils(std::string assetRoot, std::string writablePath);

    const std::string& assetRoot() const { return assetRoot_; }
    // The writable folder, ending with '/', created on first use. The first use (the engine's
    // start) also removes the temporary files that writes cut short by a kill left behind.
    std::string writablePath();

    static bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }
    // An absolute path stays as it is; a packaged name becomes a path in the asset folder.
    std::string fullPath(const std::string& nameOrPath) const;

    bool exists(const std::string& nameOrPath) const;
    // The whole file; a missing or unreadable file reads as no bytes. A packaged name that is
    // not in the asset folder is recorded in missingAssets().
    std::vector<std::uint8_t> read(const std::string& nameOrPath);
    // Writes to a temporary file beside the target, then renames it over the target, so the
    // final name never holds a half-written file. Returns false (and logs) on any failure.
    bool writeAtomic(const std::string& path, const void* data, std::size_t size);
    bool writeAtomic(const std::string& path, const std::vector<std::uint8_t>& data) {
        return writeAtomic(path, data.data(), data.size());
    }
    bool remove(const std::string& path);

    // Packaged files the game asked for that the pack does not hold.
    const std::vector<std::string>& missingAssets() const { return missingAssets_; }
    void noteMissingAsset(const std::string& name);

private:
    void removeStaleTemporaries();

    std::string assetRoot_;
    std::string writablePath_;
    bool writableReady_ = false;
    std::vector<std::string> missingAssets_;
};

}  // namespace engine
