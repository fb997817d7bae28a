/*
 * Turns the manifest text into a list of checked entries, stopping at the first bad line.
 * parseManifest goes through the text line by line, skips blanks and comments, and hands the rest
 * to parseLine, which peels words off the front and takes what remains as the name. The small
 * parsers only answer yes or no; parseLine words the reason and parseManifest puts the line number
 * before it. The name check is shared with callers outside, as it decides what may become a path
 * in the pack.
 */
#include "tools/assetgen/manifest.h"

#include <cctype>
#include <map>
#include <sstream>

namespace assetgen {
namespace {

std::string trim(const std::string& s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(s[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(s[end - 1]))) --end;
    return s.substr(begin, end - begin);
}

// Splits off the first whitespace-separated word; `rest` is what follows, trimmed.
bool takeWord(const std::string& text, std::string& word, std::string& rest) {
    // Working on a trimmed copy lets a caller pass the same string as `text` and `rest`, as
    // parseLine does to move along its line.
    const std::string t = trim(text);
    if (t.empty()) return false;
    std::size_t end = 0;
    while (end < t.size() && !std::isspace(static_cast<unsigned char>(t[end]))) ++end;
    word = t.substr(0, end);
    rest = trim(t.substr(end));
    return true;
}

bool parseSide(const std::string& digits, int& value) {
    // Five digits reach at most 99999, so the sum below cannot overflow an int. Signs and blanks
    // fail the digit test.
    if (digits.empty() || digits.size() > 5) return false;
    value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= kMaxPictureSide;
}

bool parseSize(const std::string& word, int& width, int& height) {
    const std::size_t x = word.find('x');
    if (x == std::string::npos) return false;
    // The split is at the first 'x': "640x480" gives 640 and 480, while "1x2x3" fails because
    // "2x3" is not all digits.
    return parseSide(word.substr(0, x), width) && parseSide(word.substr(x + 1), height);
}

bool parseStyle(const std::string& word, PictureStyle& style) {
    if (word == "object") style = PictureStyle::Object;
    else if (word == "opaque") style = PictureStyle::Opaque;
    else if (word == "hollow") style = PictureStyle::Hollow;
    else return false;
    return true;
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The length is compared first, since the subtraction would wrap around for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Fills `entry` from one non-comment line, or says what is wrong with it.
bool parseLine(const std::string& line, ManifestEntry& entry, std::string& reason) {
    std::string kind, rest;
    // The result can be ignored: parseManifest passes only lines that are not empty after
    // trimming.
    takeWord(line, kind, rest);
    if (kind == "picture") {
        entry.kind = EntryKind::Picture;
        std::string size, style;
        if (!takeWord(rest, size, rest) || !parseSize(size, entry.width, entry.height)) {
            reason = "expected a size WIDTHxHEIGHT (1 to 8192 each) after 'picture'";
            return false;
        }
        if (!takeWord(rest, style, rest) || !parseStyle(style, entry.style)) {
            reason = "expected a style (object, opaque or hollow) after the size";
            return false;
        }
        // The whole remainder is the name, so it may contain spaces. An empty one passes the .png
        // test and is reported by the check shared by all kinds below.
        entry.name = rest;
        if (!entry.name.empty() && !endsWith(entry.name, ".png")) {
            reason = "a picture is written as PNG, so its name must end in .png: '" + entry.name + "'";
            return false;
        }
    } else if (kind == "sound") {
        entry.kind = EntryKind::Sound;
        entry.name = rest;
    } else if (kind == "font") {
        entry.kind = EntryKind::Font;
        // The font file is later joined to a folder path, so it must obey the same rules as a pack
        // name.
        if (!takeWord(rest, entry.fontSource, rest) || !isSafePackName(entry.fontSource)) {
            reason = "expected a font file of the font folder after 'font'";
            return false;
        }
        entry.name = rest;
    } else {
        reason = "unknown kind '" + kind + "' (expected picture, sound or font)";
        return false;
    }
    if (entry.name.empty()) {
        reason = "the line names no file";
        return false;
    }
    if (!isSafePackName(entry.name)) {
        reason = "'" + entry.name + "' is not a safe name inside the pack";
        return false;
    }
    return true;
}

}  // namespace

bool isSafePackName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and so
        // as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\') return false;
    }
    std::size_t start = 0;
    // Checks the parts between slashes: "a/../b" fails at its second part and "a//b" at an empty
    // one. After the last part `start` is size + 1, which ends the loop.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool parseManifest(const std::string& text, std::vector<ManifestEntry>& entries,
                   std::string& error) {
    entries.clear();
    std::map<std::string, int> firstLine;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Trimming first also drops the '\r' of Windows line ends and lets a comment be indented.
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ManifestEntry entry;
        entry.line = number;
        std::string reason;
        if (!parseLine(line, entry, reason)) {
            error = std::to_string(number) + ": " + reason;
            return false;
        }
        // emplace keeps an existing element, so on a duplicate `known.first` still holds the line
        // where the name first stood.
        const auto known = firstLine.emplace(entry.name, number);
        if (!known.second) {
            error = std::to_string(number) + ": duplicate name '" + entry.name +
                    "' (first on line " + std::to_string(known.first->second) + ")";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace assetgen
