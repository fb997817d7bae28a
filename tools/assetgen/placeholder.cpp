#include "tools/assetgen/placeholder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {
namespace {

constexpr float kOutline = 2.0f;   // px of darker edge
constexpr int kMinTextPixels = 7;  // below this a name is unreadable: leave it out

struct Rgb {
    float r, g, b;
};

// Takes a hue from 0 up to 360 and the others from 0 to 1. Hue 120, saturation 0.5, value 0.8: c =
// 0.4, h = 2, x = 0, so the third branch gives {0, 0.4, 0}, and adding m = 0.4 makes {0.4, 0.8,
// 0.4}.
Rgb fromHsv(float hueDegrees, float saturation, float value) {
    const float c = value * saturation;
    const float h = hueDegrees / 60.0f;
    const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
    Rgb rgb{0, 0, 0};
    if (h < 1) rgb = {c, x, 0};
    else if (h < 2) rgb = {x, c, 0};
    else if (h < 3) rgb = {0, c, x};
    else if (h < 4) rgb = {0, x, c};
    else if (h < 5) rgb = {x, 0, c};
    else rgb = {c, 0, x};
    const float m = value - c;
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Adding 0.5 rounds to the nearest byte, and clamping first keeps the cast within 0 to 255.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); }

// Signed distance from (px, py) to a rounded rectangle [x0,x1]x[y0,y1]; negative inside.
float roundedBoxDistance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // The box is shrunk by the radius, measured against, and grown again at the end, which rounds
    // the corners. For a 100x40 box with radius 10, hx = 40 and hy = 10: the centre gives -10 - 10
    // = -20, and the corner point (0,0) gives 14.1 - 10 = 4.1, outside.
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

std::vector<std::uint32_t> utf8ToCodepoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A byte that cannot start a sequence, or a sequence cut off by the end of the text,
        // becomes '?' and only one byte is skipped, so the loop always advances and never reads
        // past the end.
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask
        // 0x1F: 3 shifted by six, plus 0x29, gives U+00E9.
        std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

struct TextLine {
    std::vector<std::uint32_t> text;
    int width = 0;  // px at the layout's size
};

struct TextLayout {
    int size = 0;  // pixel size; 0 when the text does not fit
    std::vector<TextLine> lines;
    float ascender = 0;
    float lineHeight = 0;
};

}  // namespace

// 32-bit FNV-1a over the bytes, with unsigned wraparound. std::hash promises no fixed result
// between builds; this one keeps a name's colour, and so the file's bytes, the same on every run.
std::uint32_t stableHash(const std::string& text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

struct PlaceholderPainter::Fonts {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Fonts() {
        // The face goes first because it belongs to the library. Either may still be null if
        // loading failed or never happened.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Width in pixels of the text at the face's current size.
    int measure(const std::vector<std::uint32_t>& text) const {
        long advance = 0;
        for (std::uint32_t cp : text) {
            // A glyph that fails to load adds no width, and draw() skips it likewise, so measured
            // and drawn widths agree.
            if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) advance += face->glyph->advance.x;
        }
        // Advances are in 1/64 px; the sum is rounded up, so 65 units count as 2 px.
        return int((advance + 63) / 64);
    }

    // The largest size at which the text fits the area on at most `maxLines` lines, broken
    // after '_', '-' or ' ' or before '.'; size 0 when nothing fits.
    TextLayout layout(const std::vector<std::uint32_t>& text, float areaWidth, float areaHeight,
                      int maxLines) const {
        const int reference = 32;
        FT_Set_Pixel_Sizes(face, 0, reference);
        // Line height per pixel of font size, which lets the height limit below be worked out
        // without setting each size.
        const float lineRatio =
            float(face->size->metrics.ascender - face->size->metrics.descender) / 64.0f / float(reference);
        std::vector<std::size_t> breaks;  // a line may start at these indices
        for (std::size_t i = 1; i < text.size(); ++i) {
            const std::uint32_t before = text[i - 1];
            // For "a_b.png" the breaks are 2 and 3, so a line may start at 'b' or at ".png".
            if (before == '_' || before == '-' || before == ' ' || text[i] == '.') breaks.push_back(i);
        }
        auto slice = [&](std::size_t from, std::size_t to) {
            return std::vector<std::uint32_t>(text.begin() + long(from), text.begin() + long(to));
        };
        // Best split for each line count, by the widest line at the reference size.
        std::vector<std::vector<std::size_t>> splits = {{}};
        // Tries every single break and every pair, next to the unsplit text already in the list.
        // Two breaks and three allowed lines make four candidates.
        for (std::size_t a = 0; a < breaks.size(); ++a) {
            if (maxLines >= 2) splits.push_back({breaks[a]});
            for (std::size_t b = a + 1; maxLines >= 3 && b < breaks.size(); ++b) {
                splits.push_back({breaks[a], breaks[b]});
            }
        }
        TextLayout best;
        for (const auto& split : splits) {
            std::vector<std::size_t> starts = {0};
            starts.insert(starts.end(), split.begin(), split.end());
            starts.push_back(text.size());
            const int lineCount = int(starts.size()) - 1;
            // Starts at 1 so that the division below is never by zero, even for an empty text.
            int widest = 1;
            for (int i = 0; i < lineCount; ++i) {
                widest = std::max(widest, measure(slice(starts[std::size_t(i)], starts[std::size_t(i) + 1])));
            }
            const float bySpace = areaHeight * 0.85f / (lineRatio * float(lineCount));
            // Widths grow about in step with size. With areaWidth 100 and a widest line of 160 px
            // at size 32, the width allows 20; with areaHeight 100, a ratio of 1.25 and two lines,
            // the height allows 34. The result is 20.
            const int size = int(std::min({40.0f, bySpace, float(reference) * areaWidth / float(widest)}));
            // A tie keeps the earlier candidate, so unsplit text wins over a split that gains
            // nothing. A zero or negative size from a tiny area never gets in.
            if (size <= best.size) continue;
            best.size = size;
            best.lines.clear();
            for (int i = 0; i < lineCount; ++i) {
                best.lines.push_back({slice(starts[std::size_t(i)], starts[std::size_t(i) + 1]), 0});
            }
        }
        // Hinting makes real widths differ a little from the scaled reference: shrink to fit.
        for (; best.size >= kMinTextPixels; --best.size) {
            // The face keeps the size set in the last round; the metrics read below and the later
            // draw() calls depend on it.
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(best.size));
            bool fits = true;
            for (TextLine& line : best.lines) {
                line.width = measure(line.text);
                fits = fits && float(line.width) <= areaWidth;
            }
            if (fits) break;
        }
        if (best.size < kMinTextPixels) return TextLayout();
        best.ascender = float(face->size->metrics.ascender) / 64.0f;
        best.lineHeight = float(face->size->metrics.ascender - face->size->metrics.descender) / 64.0f;
        return best;
    }

    // Draws one line at the face's current size, blending the ink over the opaque pixels.
    void draw(const std::vector<std::uint32_t>& text, int left, int baseline, Rgb ink,
              engine::Image& image) const {
        // The pen stays in 1/64 px, so fractions of advances are carried along instead of being
        // lost at each glyph.
        long penX = long(left) * 64;
        for (std::uint32_t cp : text) {
            if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot glyph = face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            const int x0 = int(penX / 64) + glyph->bitmap_left;
            // bitmap_top counts upwards from the baseline, while image rows count downwards.
            const int y0 = baseline - glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const int y = y0 + int(row);
                if (y < 0 || y >= image.height) continue;
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int x = x0 + int(col);
                    if (x < 0 || x >= image.width) continue;
                    const float cover = float(bitmap.buffer[int(row) * bitmap.pitch + int(col)]) / 255.0f;
                    std::uint8_t* p =
                        &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
                    // Fully transparent pixels are left alone and alpha is never written, so
                    // lettering cannot fill a rounded corner or the hole of a frame.
                    if (p[3] == 0 || cover <= 0) continue;
                    const Rgb c = mix(Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}, ink, cover);
                    p[0] = toByte(c.r);
                    p[1] = toByte(c.g);
                    p[2] = toByte(c.b);
                }
            }
            penX += glyph->advance.x;
        }
    }
};

PlaceholderPainter::PlaceholderPainter() : fonts_(new Fonts) {}
// Defaulted here, after the definition of Fonts, where its full type is known.
PlaceholderPainter::~PlaceholderPainter() = default;

bool PlaceholderPainter::loadFont(const std::string& path, std::string& error) {
    if (!fonts_->library && FT_Init_FreeType(&fonts_->library) != 0) {
        error = "FreeType could not start";
        return false;
    }
    if (FT_New_Face(fonts_->library, path.c_str(), 0, &fonts_->face) != 0) {
        // Nulled so that the destructor releases nothing and paint() leaves out the label. The
        // library is kept for another attempt.
        fonts_->face = nullptr;
        error = "cannot read the font " + path;
        return false;
    }
    return true;
}

engine::Image PlaceholderPainter::paint(const std::string& name, int width, int height,
                                        PictureStyle style) const {
    engine::Image image;
    image.width = width;
    image.height = height;
    // All zero is transparent, which is what the pixels skipped in a hollow middle remain.
    image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);

    const std::uint32_t hash = stableHash(name);
    // Different bits of the hash pick hue, saturation (0.35 to 0.64) and value (0.70 to 0.94). A
    // hash of 1000 gives hue 280, saturation 0.36 and value 0.70.
    const Rgb fill = fromHsv(float(hash % 360u), 0.35f + float((hash >> 9) % 30u) / 100.0f,
                             0.70f + float((hash >> 17) % 25u) / 100.0f);
    const Rgb edge = {fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f};

    const float w = float(width), h = float(height);
    const float shortSide = std::min(w, h);
    const float radius = style == PictureStyle::Opaque || shortSide < 8 ? 0.0f
                                                                        : std::min(24.0f, shortSide / 6.0f);
    // The band of a hollow picture: wide enough for an outline on both sides and some text.
    const float band = std::min(48.0f, std::max(6.0f, shortSide / 10.0f));
    // The hole's corners follow the outer ones, less the band. A short side of 60 has radius 10
    // and band 6, leaving 4; at 300 the band of 30 exceeds the radius of 24 and the hole is
    // square.
    const float innerRadius = std::max(0.0f, radius - band);

    const float innerDepth = innerRadius + kOutline + 2;  // deeper inside the hole: clear
    const float edgeDepth = radius + kOutline + 2;          // deeper inside the shape: plain fill
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // A cheap distance to the nearest side. It settles most of a large picture without the
            // costlier rounded distance, which is needed only near edges and corners.
            const float toEdge = std::min(std::min(px, w - px), std::min(py, h - py));
            std::uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            float coverage = 1.0f;
            float edgeWeight = 0.0f;
            if (style == PictureStyle::Opaque) {
                edgeWeight = toEdge < kOutline ? 1.0f : 0.0f;
            } else if (style == PictureStyle::Hollow && toEdge > band + innerDepth) {
                continue;  // the transparent middle
            } else if (toEdge > edgeDepth && (style == PictureStyle::Object || toEdge < band - kOutline - 2)) {
                // Away from every edge and corner: the plain fill.
            } else {
                const float d = roundedBoxDistance(px, py, 0, 0, w, h, radius);
                // Fades over one pixel across the border: d = -0.5 is fully opaque, 0 is half and
                // 0.5 is clear.
                coverage = clamp01(0.5f - d);
                // Full edge colour down to 1.5 px inside, fading to plain fill at 2.5 px.
                edgeWeight = clamp01(d + kOutline + 0.5f);
                if (style == PictureStyle::Hollow) {
                    const float inner =
                        roundedBoxDistance(px, py, band, band, w - band, h - band, innerRadius);
                    // `inner` is negative in the hole, so this cuts the hole out with the same
                    // soft border. The line after it adds an outline on that side, and the maximum
                    // keeps whichever outline is stronger.
                    coverage *= clamp01(inner + 0.5f);
                    edgeWeight = std::max(edgeWeight, clamp01(kOutline + 0.5f - inner));
                }
            }
            const Rgb c = mix(fill, edge, edgeWeight);
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = toByte(coverage);
        }
    }

    if (!fonts_->face) return image;

    // The text area: the middle of the picture, or the top band of a hollow one.
    const float margin = kOutline + std::max(2.0f, radius * 0.3f);
    float areaTop = margin, areaHeight = h - 2 * margin;
    if (style == PictureStyle::Hollow) {
        areaTop = kOutline + 1;
        // A band of 30 leaves a text height of 24, starting 3 px from the top.
        areaHeight = band - 2 * (kOutline + 1);
    }
    // May be negative for a tiny picture; layout() then finds no size and the picture is returned
    // without a label.
    const float areaWidth = w - 2 * margin;
    const std::vector<std::uint32_t> text = utf8ToCodepoints(name);
    const int maxLines = style == PictureStyle::Hollow ? 1 : 3;
    const TextLayout layout = fonts_->layout(text, areaWidth, areaHeight, maxLines);
    if (layout.size < kMinTextPixels) return image;

    const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    // Dark ink on light fills and white on the others, to keep the name readable.
    const Rgb ink = luminance > 0.6f ? Rgb{0.08f, 0.08f, 0.08f} : Rgb{1.0f, 1.0f, 1.0f};
    const float blockHeight = layout.lineHeight * float(layout.lines.size());
    // Centres the block of lines, then steps down to the baseline. With areaTop 5, areaHeight 100,
    // two lines of 20 and ascender 15, the baselines are 5 + 30 + 15 = 50 and 70.
    const float firstBaseline = areaTop + (areaHeight - blockHeight) * 0.5f + layout.ascender;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        const int baseline = int(std::lround(firstBaseline + layout.lineHeight * float(i)));
        const int left = int(std::lround((w - float(line.width)) * 0.5f));
        fonts_->draw(line.text, left, baseline, ink, image);
    }
    return image;
}

}  // namespace assetgen
