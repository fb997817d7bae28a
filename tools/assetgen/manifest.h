#pragma once
#include <string>
#include <vector>

namespace assetgen {

// How a placeholder picture fills its rectangle.
enum class PictureStyle {
    Object,  // rounded opaque shape; only the rounded corners are transparent
    Opaque,  // every pixel opaque: backgrounds and full-screen shades
    Hollow,  // an opaque band along the edges around a transparent middle (frames, overlays)
};

enum class EntryKind { Picture, Sound, Font };

struct ManifestEntry {
    EntryKind kind = EntryKind::Picture;
    std::string name;  // exactly as the game asks for it, relative to the pack
    int width = 0;     // pictures only
    int height = 0;
    PictureStyle style = PictureStyle::Object;
    std::string fontSource;  // fonts only: a file of the system font folder
    int line = 0;
};

// Parses the manifest text; on the first bad line returns false with "<line>: <reason>" in
// `error`. Duplicate names are bad lines too.
bool parseManifest(const std::string& text, std::vector<ManifestEntry>& entries,
                   std::string& error);

// A pack name must stay inside the pack: relative, no "." or ".." parts, no empty parts,
// no backslashes or control characters.
bool isSafePackName(const std::string& name);

constexpr int kMaxPictureSide = 8192;

}  // namespace assetgen
