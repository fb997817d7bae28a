// assetgen: builds the asset pack from assets/manifest.txt and assets/authored/.
//
//   assetgen --manifest FILE --authored DIR --out DIR [--font-dir DIR]
//
// Pictures become placeholder PNGs of their listed size, sounds tiny placeholder files, fonts
// copies of a system font; authored files are copied as they are. A file whose content is
// already right is left untouched, so an unchanged pack costs no writes; files an earlier run
// wrote that are no longer produced are removed.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/image.h"
#include "tools/assetgen/manifest.h"
#include "tools/assetgen/placeholder.h"

namespace fs = std::filesystem;

namespace {

// What an earlier run wrote, so that files dropped from the manifest can be removed.
const char* const kListName = ".assetgen-files";
const char* const kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
const char* const kLabelFont = "DejaVuSans.ttf";
// Fast to decode: the game reads these at every scene change.
const int kPngLevel = 1;

// An ID3v2.3 header of an empty tag: a few-byte MP3 stand-in that holds no audio.
const std::vector<std::uint8_t> kSoundPlaceholder = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};

struct Options {
    std::string manifest;
    std::string authored;
    std::string out;
    std::string fontDir = kDefaultFontDir;
};

void fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
}

bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

struct PackWriter {
    fs::path root;
    std::set<std::string> produced;
    int written = 0;
    int unchanged = 0;

    // Writes the file unless it already holds exactly these bytes. A new content goes to a
    // temporary file first and is renamed over the old one.
    bool put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        produced.insert(name);
        const fs::path target = root / name;
        std::error_code ec;
        std::vector<std::uint8_t> current;
        if (fs::is_regular_file(target, ec) && readFile(target, current) && current == bytes) {
            ++unchanged;
            return true;
        }
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            fail("cannot create " + target.parent_path().string() + ": " + ec.message());
            return false;
        }
        const fs::path temporary = target.string() + ".assetgen-tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            out.close();
            if (!out) {
                fail("cannot write " + temporary.string());
                fs::remove(temporary, ec);
                return false;
            }
        }
        fs::rename(temporary, target, ec);
        if (ec) {
            fail("cannot rename " + temporary.string() + " to " + target.string() + ": " + ec.message());
            fs::remove(temporary, ec);
            return false;
        }
        ++written;
        return true;
    }

    // Removes what the previous run listed and this one did not produce, then saves the list.
    bool finish() {
        const fs::path listPath = root / kListName;
        std::ifstream previous(listPath);
        std::string name;
        while (std::getline(previous, name)) {
            if (!assetgen::isSafePackName(name) || produced.count(name)) continue;
            std::error_code ec;
            fs::remove(root / name, ec);
        }
        previous.close();
        std::string list;
        for (const std::string& n : produced) list += n + "\n";
        std::vector<std::uint8_t> bytes(list.begin(), list.end());
        const int filesWritten = written, filesUnchanged = unchanged;
        const bool ok = put(kListName, bytes);
        produced.erase(kListName);
        written = filesWritten;
        unchanged = filesUnchanged;
        return ok;
    }
};

bool parseArguments(int argc, char** argv, Options& options) {
    std::map<std::string, std::string*> flags = {{"--manifest", &options.manifest},
                                                 {"--authored", &options.authored},
                                                 {"--out", &options.out},
                                                 {"--font-dir", &options.fontDir}};
    for (int i = 1; i < argc; ++i) {
        const auto flag = flags.find(argv[i]);
        if (flag == flags.end() || i + 1 >= argc) {
            fail(std::string("unexpected argument '") + argv[i] + "'");
            return false;
        }
        *flag->second = argv[++i];
    }
    if (options.manifest.empty() || options.authored.empty() || options.out.empty()) {
        fail("usage: assetgen --manifest FILE --authored DIR --out DIR [--font-dir DIR]");
        return false;
    }
    return true;
}

// The authored files by pack name (their path below the authored folder). A missing folder
// holds nothing: the authored files come later.
bool listAuthored(const fs::path& dir, std::map<std::string, fs::path>& files) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) return true;
    if (!fs::is_directory(dir, ec)) {
        fail(dir.string() + " is not a folder");
        return false;
    }
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string name = it->path().lexically_relative(dir).generic_string();
        if (!assetgen::isSafePackName(name)) {
            fail("authored file " + it->path().string() + " has a name the pack cannot hold");
            return false;
        }
        files[name] = it->path();
    }
    if (ec) {
        fail("cannot list " + dir.string() + ": " + ec.message());
        return false;
    }
    return true;
}

// The bytes of every manifest entry. Pictures are painted and encoded on several threads,
// each with its own painter (a FreeType face serves one thread at a time).
bool produceContents(const std::vector<assetgen::ManifestEntry>& entries, const fs::path& fontDir,
                     const std::string& manifestPath, std::vector<std::vector<std::uint8_t>>& contents) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const assetgen::ManifestEntry& entry = entries[i];
        if (entry.kind == assetgen::EntryKind::Sound) {
            contents[i] = kSoundPlaceholder;
        } else if (entry.kind == assetgen::EntryKind::Font) {
            if (!readFile(fontDir / entry.fontSource, contents[i]) || contents[i].empty()) {
                fail(manifestPath + ":" + std::to_string(entry.line) + ": cannot read the font " +
                     (fontDir / entry.fontSource).string());
                return false;
            }
        }
    }
    const std::string labelFont = (fontDir / kLabelFont).string();
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::atomic<std::size_t> next{0};
    std::vector<std::string> errors(workers);
    auto work = [&](unsigned worker) {
        assetgen::PlaceholderPainter painter;
        if (!painter.loadFont(labelFont, errors[worker])) {
            errors[worker] += " (install fonts-dejavu-core)";
            return;
        }
        for (std::size_t i = next++; i < entries.size(); i = next++) {
            const assetgen::ManifestEntry& entry = entries[i];
            if (entry.kind != assetgen::EntryKind::Picture) continue;
            const engine::Image image = painter.paint(entry.name, entry.width, entry.height, entry.style);
            if (!engine::encodePng(image, contents[i], kPngLevel)) {
                errors[worker] = "cannot encode " + entry.name;
                return;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) threads.emplace_back(work, w);
    for (std::thread& t : threads) t.join();
    for (const std::string& error : errors) {
        if (!error.empty()) {
            fail(error);
            return false;
        }
    }
    return true;
}

int run(const Options& options) {
    std::vector<std::uint8_t> manifestBytes;
    if (!readFile(options.manifest, manifestBytes)) {
        fail("cannot read the manifest " + options.manifest);
        return 1;
    }
    std::vector<assetgen::ManifestEntry> entries;
    std::string error;
    if (!assetgen::parseManifest(std::string(manifestBytes.begin(), manifestBytes.end()), entries, error)) {
        fail(options.manifest + ":" + error);
        return 1;
    }
    std::map<std::string, fs::path> authored;
    if (!listAuthored(options.authored, authored)) return 1;
    for (const auto& entry : entries) {
        if (entry.name == kListName) {
            fail(options.manifest + ":" + std::to_string(entry.line) + ": the name '" + entry.name +
                 "' is reserved for the generator's own list");
            return 1;
        }
        if (authored.count(entry.name)) {
            fail(options.manifest + ":" + std::to_string(entry.line) + ": duplicate name '" + entry.name +
                 "': it is also an authored file");
            return 1;
        }
    }

    const fs::path fontDir(options.fontDir);
    std::vector<std::vector<std::uint8_t>> contents(entries.size());
    if (!produceContents(entries, fontDir, options.manifest, contents)) return 1;

    PackWriter pack;
    pack.root = options.out;
    std::error_code ec;
    fs::create_directories(pack.root, ec);
    if (ec) {
        fail("cannot create " + options.out + ": " + ec.message());
        return 1;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!pack.put(entries[i].name, contents[i])) return 1;
    }
    for (const auto& file : authored) {
        std::vector<std::uint8_t> bytes;
        if (!readFile(file.second, bytes)) {
            fail("cannot read " + file.second.string());
            return 1;
        }
        if (!pack.put(file.first, bytes)) return 1;
    }
    if (!pack.finish()) return 1;
    std::printf("assetgen: %zu files in %s (%d written, %d unchanged)\n", pack.produced.size(),
                options.out.c_str(), pack.written, pack.unchanged);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseArguments(argc, argv, options)) return 2;
    return run(options);
}
