/*
 * Turns text into a picture on the CPU with FreeType and shows it as one texture. The setters
 * store a value and call layout(), which drops the old texture, measures the lines, draws the
 * glyphs into a coverage map and colours it. draw() does no text work and passes the finished
 * texture to the renderer. Labels of one font share a face, whose pixel size is shared state too,
 * so layout() sets the size again before it measures.
 */
#include "engine/label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/engine.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {

// A loaded font file; FreeType reads the face from these bytes for as long as it lives.
struct Label::Face {
    std::vector<std::uint8_t> bytes;
    FT_Face face = nullptr;
    // The body runs before the members are destroyed, so the face is closed while its bytes still
    // exist.
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// A box with a longer side keeps its content size but gets no texture.
constexpr int kMaxSide = 8192;

// Started on first use; a failure is kept as null and is not tried again.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// Faces by full path, shared by every label of the same font.
std::shared_ptr<Label::Face> loadFace(const std::string& fontFile) {
    // Weak references let a font go with its last label; the expired entry stays and is filled
    // again by the next load.
    static std::map<std::string, std::weak_ptr<Label::Face>> faces;
    const std::string key = files().fullPath(fontFile);
    if (auto known = faces[key].lock()) return known;
    FT_Library lib = library();
    if (!lib) return nullptr;
    auto face = std::make_shared<Label::Face>();
    face->bytes = files().read(fontFile);
    if (face->bytes.empty()) return nullptr;
    if (FT_New_Memory_Face(lib, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
        // Null keeps the destructor from closing a face that was not opened.
        face->face = nullptr;
        return nullptr;
    }
    faces[key] = face;
    return face;
}

// Code points of UTF-8 text; a broken sequence gives U+FFFD and moves on by one byte.
std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow; -1 marks a byte that cannot lead. For C3 A9,
        // C3 >> 5 is 6, so one byte follows and the result is (0x03 << 6) | 0x29 = 0xE9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // A sequence cut off by the end of the text counts as broken: a final E2 82 gives two
        // U+FFFD.
        bool ok = extra >= 0 && i + std::size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (n & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

}  // namespace

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                            Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!engineRunning()) return nullptr;
    std::shared_ptr<Face> face = loadFace(fontFile);
    if (!face) {
        log("cannot load font %s", fontFile.c_str());
        return nullptr;
    }
    auto label = makeNode<Label>();
    label->setAnchorPoint({0.5f, 0.5f});
    label->face_ = face;
    label->fontFile_ = fontFile;
    // A NaN would pass through clamp unchanged, so it is replaced first.
    label->fontSize_ = std::clamp(std::isfinite(fontSize) ? fontSize : 12.0f, 1.0f, 1000.0f);
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->text_ = text;
    label->layout();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

// The colour is baked into the pixels, so a new one needs a new texture, unlike the opacity, which
// draw() applies.
void Label::setTextColor(Color4B color) {
    if (color == color_) return;
    color_ = color;
    layout();
}

void Label::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    layout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    layout();
}

void Label::layout() {
    // Dropped first, so that the early returns below leave no picture of the old text.
    texture_.reset();
    FT_Face face = face_ ? face_->face : nullptr;
    if (!face || FT_Set_Pixel_Sizes(face, 0, FT_UInt(clampedInt(std::round(fontSize_)))) != 0) {
        setContentSize(dimensions_);
        return;
    }
    // These metrics are in 1/64 pixel; the shift makes whole pixels.
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int lineHeight = std::max(1, int(face->size->metrics.height >> 6));
    // Starts with one line, so an empty text still measures one line high.
    std::vector<std::vector<char32_t>> lines(1);
    for (char32_t c : decodeUtf8(text_)) {
        if (c == U'\n') lines.emplace_back();
        else if (c != U'\r') lines.back().push_back(c);
    }
    const bool kerning = FT_HAS_KERNING(face);
    // Fills penX with the start of each glyph in 1/64 pixel and returns the width rounded up: a
    // pen of 650 gives (650 + 63) >> 6 = 11 pixels. Summing in 1/64 keeps rounding errors from
    // adding up along the line.
    auto advanceOf = [&](const std::vector<char32_t>& line, std::vector<long>& penX) {
        long pen = 0;
        FT_UInt previous = 0;
        penX.clear();
        for (char32_t c : line) {
            const FT_UInt index = FT_Get_Char_Index(face, c);
            // Index 0 stands for a missing glyph, which takes no part in kerning.
            if (kerning && previous && index) {
                FT_Vector k;
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
            }
            penX.push_back(pen);
            if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) pen += face->glyph->advance.x;
            previous = index;
        }
        return int((pen + 63) >> 6);
    };
    std::vector<std::vector<long>> pens(lines.size());
    std::vector<int> widths(lines.size());
    int textWidth = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        widths[i] = advanceOf(lines[i], pens[i]);
        textWidth = std::max(textWidth, widths[i]);
    }
    const int textHeight = lineHeight * int(lines.size());
    // A side of zero or less follows the text, each side on its own.
    const int w = dimensions_.width > 0 ? clampedInt(dimensions_.width) : textWidth;
    const int h = dimensions_.height > 0 ? clampedInt(dimensions_.height) : textHeight;
    setContentSize(Size(float(w), float(h)));
    if (text_.empty() || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return;

    std::vector<std::uint8_t> coverage(std::size_t(w) * std::size_t(h), 0);
    int top = 0;
    // A text taller than the box gives a negative top: h = 20 and textHeight = 50 centre at -15,
    // and the row check below cuts both ends.
    if (vAlignment_ == TextVAlignment::Center) top = (h - textHeight) / 2;
    else if (vAlignment_ == TextVAlignment::Bottom) top = h - textHeight;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int left = 0;
        if (hAlignment_ == TextHAlignment::Center) left = (w - widths[i]) / 2;
        else if (hAlignment_ == TextHAlignment::Right) left = w - widths[i];
        const int baseline = top + int(i) * lineHeight + ascender;
        for (std::size_t k = 0; k < lines[i].size(); ++k) {
            const FT_UInt index = FT_Get_Char_Index(face, lines[i][k]);
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
            // The bitmap is placed relative to the pen and the baseline; bitmap_top counts upwards
            // while rows count downwards, hence the minus below.
            const int x0 = left + int(pens[i][k] >> 6) + face->glyph->bitmap_left;
            const int y0 = baseline - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                const int y = y0 + int(row);
                if (y < 0 || y >= h) continue;
                // Rows lie pitch bytes apart, which may differ from the width.
                const unsigned char* src = bm.buffer + std::ptrdiff_t(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    const int x = x0 + int(col);
                    if (x < 0 || x >= w) continue;
                    std::uint8_t& dst = coverage[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                    // The maximum keeps overlapping glyphs from erasing each other or overflowing
                    // the byte.
                    dst = std::max(dst, static_cast<std::uint8_t>(src[col]));
                }
            }
        }
    }
    Image image{w, h, std::vector<std::uint8_t>(coverage.size() * 4)};
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        image.rgba[i * 4 + 0] = color_.r;
        image.rgba[i * 4 + 1] = color_.g;
        image.rgba[i * 4 + 2] = color_.b;
        // Rounds to the nearest: coverage 128 with alpha 127 is 16256 / 255 = 63.7, stored as 64.
        image.rgba[i * 4 + 3] = static_cast<std::uint8_t>((unsigned(coverage[i]) * color_.a + 127) / 255);
    }
    texture_ = std::make_shared<Texture>(std::move(image), std::string());
}

void Label::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (!texture_) return;
    const Rect whole(0, 0, float(texture_->width()), float(texture_->height()));
    DrawOptions options;
    options.opacity = getOpacity();
    renderer.drawTexture(*texture_, whole, whole, toTarget, options);
}

}  // namespace engine
