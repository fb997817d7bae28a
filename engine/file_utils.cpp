/*
 * Reads files and replaces them atomically through POSIX calls, resolving relative names against
 * the asset root. writeAtomic fills a temporary file beside the target, flushes it and renames it
 * over the target. ownFiles_ tracks the paths given to startOwnFile: while such a path is
 * unwritten in this run, exists and read ignore what the disk holds, and after a failed write they
 * serve the refused bytes from memory. The first successful writablePath call creates the folder
 * and sweeps out temporaries left there.
 */
#include "engine/file_utils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/trace.h"

namespace engine {
namespace {

// writeAtomic's temporary files: the target's name, this, then mkstemp's six characters.
constexpr const char kTemporaryMark[] = ".tmp-";
// Without the terminating zero, so 5.
constexpr std::size_t kTemporaryMarkLength = sizeof kTemporaryMark - 1;

bool isOurTemporary(const std::string& name) {
    // For save.json.tmp-Ab12Cd, 20 characters long, the mark is expected at 20 - 5 - 6 = 9. A
    // result of 0 means the name is too short or has nothing before the mark, and is rejected.
    const std::size_t mark = name.size() >= kTemporaryMarkLength + 6 ? name.size() - kTemporaryMarkLength - 6 : 0;
    if (mark == 0 || name.compare(mark, kTemporaryMarkLength, kTemporaryMark) != 0) return false;
    // The unsigned parameter matters: isalnum is undefined for negative char values.
    return std::all_of(name.end() - 6, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

std::string withTrailingSlash(std::string path) {
    // An empty path stays empty; a slash added to it would turn it into the root folder.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// mkdir -p: every missing folder of `path` is created; true when it is a folder at the end.
bool makeFolders(const std::string& path) {
    std::string partial;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // For /a/b/ the prefixes are an empty one, which is skipped, then /a, then /a/b.
        partial = path.substr(0, slash);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
        start = slash + 1;
    }
    // EEXIST is also reported when a plain file has the name, so the end result is checked
    // separately.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // write may take less than it was given: if 4 of 10 bytes go out, the pointer moves by 4
        // and 6 remain. A size of 0 makes no call at all.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The folder's entry of a file just renamed into it, flushed: until then a power cut may lose
// the rename.
void flushFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The path must contain a slash, which writeAtomic ensures by accepting absolute paths only.
    // For /x the folder is the root itself.
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Only logged, because the rename has already happened and the new content is in place.
    if (fd < 0 || ::fsync(fd) != 0) log("cannot flush the folder %s: %s", folder.c_str(), std::strerror(errno));
    if (fd >= 0) ::close(fd);
}

bool isFileOnDisk(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link does not count as a file here.
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FileUtils::FileUtils(std::string assetRoot, std::string writablePath)
    : assetRoot_(withTrailingSlash(std::move(assetRoot))),
      writablePath_(withTrailingSlash(std::move(writablePath))) {}

std::string FileUtils::writablePath() {
    // A failed creation is tried again at the next call; after a success neither it nor the sweep
    // is repeated.
    if (!writableReady_ && !writablePath_.empty()) {
        writableReady_ = makeFolders(writablePath_);
        if (!writableReady_) {
            log("cannot create the writable folder %s: %s", writablePath_.c_str(), std::strerror(errno));
        } else {
            removeStaleTemporaries();
        }
    }
    return writablePath_;
}

std::string FileUtils::fullPath(const std::string& nameOrPath) const {
    if (isAbsolute(nameOrPath)) return nameOrPath;
    return assetRoot_ + nameOrPath;
}

bool FileUtils::exists(const std::string& nameOrPath) const {
    const auto own = ownFiles_.find(nameOrPath);
    // The record alone decides when the path is unwritten in this run or its bytes are held in
    // memory; otherwise the disk is asked.
    if (own != ownFiles_.end() && (!own->second.written || own->second.inMemory)) return own->second.inMemory;
    struct stat info {};
    return ::stat(fullPath(nameOrPath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The result is empty for an empty file, a missing one and a failed read alike.
std::vector<std::uint8_t> FileUtils::read(const std::string& nameOrPath) {
    const auto own = ownFiles_.find(nameOrPath);
    if (own != ownFiles_.end() && (!own->second.written || own->second.inMemory)) return own->second.bytes;
    std::vector<std::uint8_t> bytes;
    const std::string path = fullPath(nameOrPath);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            // A file the game wrote may simply not be there yet; a packaged one must be.
            if (!isAbsolute(nameOrPath)) noteMissingAsset(nameOrPath);
        } else {
            log("cannot open %s: %s", path.c_str(), std::strerror(errno));
        }
        return bytes;
    }
    struct stat info {};
    // Opening a folder for reading succeeds, so the type is checked, and on the open descriptor so
    // that it concerns the very file being read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        log("cannot read %s: not a file", path.c_str());
        ::close(fd);
        return bytes;
    }
    // One byte more than the size, so the end shows without growing; a file that grew meanwhile
    // is still read whole.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    bool failed = false;
    for (;;) {
        // A 100-byte file gets a buffer of 101: the first read can fill 100, and the next returns
        // 0 into the spare byte. The buffer doubles only if the file grew past that.
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            log("cannot read %s: %s", path.c_str(), std::strerror(errno));
            failed = true;
            break;
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // After a failure the part already read is dropped, so half a file is not taken for a whole
    // one.
    bytes.resize(failed ? 0 : filled);
    return bytes;
}

bool FileUtils::writeAtomic(const std::string& path, const void* data, std::size_t size) {
    if (!isAbsolute(path)) {
        log("cannot write %s: not an absolute path", path.c_str());
        return false;
    }
    if (size > 0 && data == nullptr) {
        log("cannot write %s: no data", path.c_str());
        return false;
    }
    const auto own = ownFiles_.find(path);
    // The temporary sits in the target's folder because rename cannot cross file systems, and its
    // name has the form isOurTemporary recognises.
    std::string temporary = path + kTemporaryMark + "XXXXXX";
    const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) {
        log("cannot write %s: %s", path.c_str(), std::strerror(errno));
        if (own != ownFiles_.end()) keepRefusedWrite(own->second, path, data, size);
        return false;
    }
    ::fchmod(fd, 0644);  // mkstemp makes the file private to its owner
    // The data is flushed before the rename; otherwise a power cut could leave the final name on
    // incomplete content.
    bool ok = writeAll(fd, static_cast<const std::uint8_t*>(data), size) && ::fsync(fd) == 0;
    // Saved at once, since the close and unlink calls below may overwrite errno.
    int savedErrno = errno;
    // A failed close also fails the write, but an earlier error keeps its own code for the log.
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        log("cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        if (own != ownFiles_.end()) keepRefusedWrite(own->second, path, data, size);
        return false;
    }
    flushFolderOf(path);
    // The fresh record also drops bytes kept from an earlier refused write, so reads go to the
    // disk again.
    if (own != ownFiles_.end()) own->second = OwnFile{true, true, false, {}};
    trace("file", path);
    return true;
}

void FileUtils::keepRefusedWrite(OwnFile& own, const std::string& path, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Copied, because the caller's buffer need not outlive the call.
    own.bytes.assign(bytes, bytes + size);
    own.written = true;
    own.inMemory = true;
    // An older file of that name must not pass for this run's, outside the process either.
    if (!own.onDisk && isFileOnDisk(path) && ::unlink(path.c_str()) != 0)
        log("cannot remove %s: %s", path.c_str(), std::strerror(errno));
    log("%s is kept in memory for this run", path.c_str());
}

// Also resets a path that is already tracked, including bytes held in memory; the disk is not
// touched.
void FileUtils::startOwnFile(const std::string& path) { ownFiles_[path] = OwnFile{}; }

bool FileUtils::keptInMemory(const std::string& path) const {
    const auto own = ownFiles_.find(path);
    return own != ownFiles_.end() && own->second.inMemory;
}

bool FileUtils::foreignOnDisk(const std::string& path) const {
    const auto own = ownFiles_.find(path);
    // True for a tracked path even when nothing is on disk there, and false for an untracked one.
    return own != ownFiles_.end() && !(own->second.onDisk && isFileOnDisk(path));
}

void FileUtils::removeStaleTemporaries() {
    DIR* folder = ::opendir(writablePath_.c_str());
    if (!folder) return;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat info {};
        const std::string path = writablePath_ + name;
        // Only regular files directly in the folder that match the temporary pattern are deleted;
        // folders and links stay.
        if (!isOurTemporary(name) || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(folder);
    if (removed > 0) log("removed %d unfinished temporary files from %s", removed, writablePath_.c_str());
}

bool FileUtils::remove(const std::string& path) {
    if (!isAbsolute(path)) {
        log("cannot remove %s: not an absolute path", path.c_str());
        return false;
    }
    const auto own = ownFiles_.find(path);
    if (own != ownFiles_.end()) {
        // The record is reset first, so the bytes in memory go as well. If they were the only
        // copy, the result is still false, as no file was removed.
        own->second = OwnFile{};
        if (!isFileOnDisk(path)) return false;
    }
    if (::unlink(path.c_str()) == 0) return true;
    // A file that is already gone gives false without a log line.
    if (errno != ENOENT) log("cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

void FileUtils::noteMissingAsset(const std::string& name) {
    log("missing asset: %s", name.c_str());
    // Each miss is logged, but a name is listed once.
    if (std::find(missingAssets_.begin(), missingAssets_.end(), name) == missingAssets_.end()) {
        missingAssets_.push_back(name);
    }
}

}  // namespace engine
