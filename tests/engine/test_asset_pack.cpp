// The generated asset pack holds every file of assets/manifest.txt, each picture at its size.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image.h"

namespace {

// Sound and font lines carry no size or style, so for them width and height stay 0 and style stays
// empty.
struct ListedFile {
    std::string kind;  // picture, sound or font
    std::string name;
    int width = 0;
    int height = 0;
    std::string style;
};

// A file that cannot be opened gives an empty vector instead of an error, so callers have to check
// the size or the decoding result.
std::vector<std::uint8_t> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Read independently of the generator: "<kind> [WxH style | font file] <name to line end>".
std::vector<ListedFile> readManifest() {
    std::ifstream in(std::string(SOURCE_DIR) + "/assets/manifest.txt");
    std::vector<ListedFile> files;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        ListedFile file;
        words >> file.kind;
        if (file.kind == "picture") {
            char x = 0;
            words >> file.width >> x >> file.height >> file.style;
        } else if (file.kind == "font") {
            std::string source;
            words >> source;
        }
        // std::ws skips the blank after the last field, and getline takes the rest of the line, so
        // a name with spaces in it stays whole.
        std::getline(words >> std::ws, file.name);
        files.push_back(file);
    }
    return files;
}

// Pixels lie row by row, four bytes each, with alpha as the fourth. In a picture 10 wide, pixel
// (3, 2) has its alpha at (2 * 10 + 3) * 4 + 3 = 95. Nothing checks the range: x and y must lie
// inside the picture.
std::uint8_t alphaAt(const engine::Image& image, int x, int y) {
    return image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4 + 3];
}

class AssetPack : public ::testing::Test {
protected:
    const std::string pack = ASSET_PACK_DIR;
    const std::vector<ListedFile> listed = readManifest();
};

TEST_F(AssetPack, HoldsEveryListedPictureAtItsSizeAndShape) {
    int pictures = 0;
    for (const ListedFile& file : listed) {
        if (file.kind != "picture") continue;
        ++pictures;
        SCOPED_TRACE(file.name);
        engine::Image image;
        // These are assertions, not expectations, because alphaAt indexes by the decoded size and
        // must not run after a failed decode.
        ASSERT_TRUE(engine::decodeImage(readAll(pack + "/" + file.name), image));
        ASSERT_EQ(image.width, file.width);
        ASSERT_EQ(image.height, file.height);
        const int w = image.width, h = image.height;
        EXPECT_EQ(alphaAt(image, w / 2, 0), 255) << "edges are opaque";
        EXPECT_EQ(alphaAt(image, 0, h / 2), 255);
        if (file.style == "opaque") {
            // Starting at 3 and stepping by 4 visits the alpha bytes alone.
            for (std::size_t i = 3; i < image.rgba.size(); i += 4) ASSERT_EQ(image.rgba[i], 255);
        } else if (file.style == "hollow") {
            EXPECT_EQ(alphaAt(image, w / 2, h / 2), 0) << "the middle of a frame shows what is behind";
        } else {
            EXPECT_EQ(alphaAt(image, w / 2, h / 2), 255);
            // Below 8 pixels on the shorter side the corner is not checked: 8x8 is tested, 7x40 is
            // not.
            if (std::min(w, h) >= 8) {
                EXPECT_EQ(alphaAt(image, 0, 0), 0) << "rounded corner";
            }
        }
    }
    // Without this count an unreadable or empty manifest would pass, since the loop above would
    // have nothing to check.
    EXPECT_GT(pictures, 100);
}

TEST_F(AssetPack, HoldsTheSoundsAndTheFont) {
    for (const ListedFile& file : listed) {
        if (file.kind == "picture") continue;
        SCOPED_TRACE(file.name);
        const std::vector<std::uint8_t> bytes = readAll(pack + "/" + file.name);
        EXPECT_FALSE(bytes.empty());
    }
    // The more-games names are drawn with this font: it must be a real TrueType file.
    const std::vector<std::uint8_t> font = readAll(pack + "/Arial_Rounded_MT_Bold.ttf");
    // Stops the test before begin() + 4 could run past the end of a missing or cut-off file.
    ASSERT_GT(font.size(), 10000u);
    // TrueType outlines open with the sfnt version 1.0, stored big-endian as 00 01 00 00.
    EXPECT_EQ(std::vector<std::uint8_t>(font.begin(), font.begin() + 4),
              (std::vector<std::uint8_t>{0, 1, 0, 0}));
}

}  // namespace
