#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/image.h"
#include "tools/assetgen/manifest.h"

namespace assetgen {

// Draws placeholder pictures: a colour derived from the name (stable across runs and
// machines), a 2-px darker outline, and the name written inside with FreeType.
class PlaceholderPainter {
public:
    PlaceholderPainter();
    ~PlaceholderPainter();
    PlaceholderPainter(const PlaceholderPainter&) = delete;
    PlaceholderPainter& operator=(const PlaceholderPainter&) = delete;

    // Loads the font used for the names; false (with the reason) when it cannot be read.
    bool loadFont(const std::string& path, std::string& error);

    engine::Image paint(const std::string& name, int width, int height, PictureStyle style) const;

private:
    struct Fonts;
    std::unique_ptr<Fonts> fonts_;
};

// FNV-1a of the name: the source of the placeholder's colour.
std::uint32_t stableHash(const std::string& text);

}  // namespace assetgen
