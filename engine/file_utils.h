#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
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
    // Writes to a temporary file beside the target, flushes it to the disk, renames it over the
    // target and flushes the folder, so the final name never holds a half-written or empty
    // file, even after a power cut. Returns false (and logs) on any failure.
    bool writeAtomic(const std::string& path, const void* data, std::size_t size);
    bool writeAtomic(const std::string& path, const std::vector<std::uint8_t>& data) {
        return writeAtomic(path, data.data(), data.size());
    }
    bool remove(const std::string& path);

    // --- this run's own files: pictures the game writes and later reads back in the same run ---
    // Makes `path` one of them: from now on exists() and read() give what this run last made
    // of it, never an older file of that name. Until the run writes it, it reads as absent. A
    // write the folder refuses (read-only, full) is kept in memory and read in the file's
    // place, and an older file of that name is removed where the folder lets it. After
    // remove() it reads as absent, even when the folder keeps the file. Calling this again
    // starts over and lets go of kept bytes.
    void startOwnFile(const std::string& path);
    bool isOwnFile(const std::string& path) const { return ownFiles_.count(path) != 0; }
    // The run's last write of `path` is kept in memory: the folder refused it.
    bool keptInMemory(const std::string& path) const;
    // `path` is one of the run's own files and the folder holds no file of it that this run
    // wrote (an older one, or none): the file is not to be handed to anyone outside the process.
    bool foreignOnDisk(const std::string& path) const;

    // Packaged files the game asked for that the pack does not hold.
    const std::vector<std::string>& missingAssets() const { return missingAssets_; }
    void noteMissingAsset(const std::string& name);

private:
    struct OwnFile {
        bool written = false;       // the run has made it (on disk, or kept in memory)
        bool onDisk = false;        // the folder holds a version this run wrote
        bool inMemory = false;      // the last version lives only here
        std::vector<std::uint8_t> bytes;
    };
    void removeStaleTemporaries();
    void keepRefusedWrite(OwnFile& own, const std::string& path, const void* data, std::size_t size);

    std::string assetRoot_;
    std::string writablePath_;
    bool writableReady_ = false;
    std::vector<std::string> missingAssets_;
    std::unordered_map<std::string, OwnFile> ownFiles_;
};

}  // namespace engine
