#include "engine/renderer.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/event_dispatcher.h"
#include "engine/file_utils.h"
#include "engine/grid.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/parallel.h"
#include "engine/texture.h"

namespace engine {

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the pixel words below assume a little-endian machine"
#endif

namespace {

// Surfaces hold pixman's a8r8g8b8 words (its fast bilinear paths are for that format); Image
// bytes R, G, B, A read as a little-endian word are a8b8g8r8, so red and blue swap on the way.
constexpr pixman_format_code_t kFormat = PIXMAN_a8r8g8b8;
constexpr int kMaxSide = 8192;
constexpr int kPngLevel = 1;
constexpr int kJpegQuality = 90;
// Deferred drawing is done in bands of this many rows (whole JPEG block rows): on a few threads
// for a surface of at least kLeastBandedPixels, one band after another when a JPEG is saved.
constexpr int kBandRows = 32;
static_assert(kBandRows % 16 == 0, "a band holds whole JPEG block rows");
constexpr std::size_t kLeastBandedPixels = 128 * 1024;
// Draws kept at most before they are drawn anyway: each keeps its source's pixels alive.
constexpr std::size_t kMostDeferredDraws = 64;

// ------------------------------------------------------------------ pixel words

inline std::uint32_t div255(std::uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

struct Reciprocals {
    std::uint32_t of[256];
    Reciprocals() {
        of[0] = 0;
        for (std::uint32_t a = 1; a < 256; ++a) of[a] = (255u * 65536u + a / 2) / a;
    }
};
const Reciprocals kReciprocal;

inline std::uint32_t premultiply(std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return 0;
    const std::uint32_t r = div255((s & 0xFF) * a);
    const std::uint32_t g = div255(((s >> 8) & 0xFF) * a);
    const std::uint32_t b = div255(((s >> 16) & 0xFF) * a);
    return (a << 24) | (b << 16) | (g << 8) | r;
}

inline std::uint32_t unpremultiplyChannel(std::uint32_t c, std::uint32_t a) {
    return std::min<std::uint32_t>(255, (c * kReciprocal.of[a] + 0x8000) >> 16);
}

inline std::uint32_t unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    const std::uint32_t r = unpremultiplyChannel(p & 0xFF, a);
    const std::uint32_t g = unpremultiplyChannel((p >> 8) & 0xFF, a);
    const std::uint32_t b = unpremultiplyChannel((p >> 16) & 0xFF, a);
    return (a << 24) | (b << 16) | (g << 8) | r;
}

// a8b8g8r8 <-> a8r8g8b8 (the same swap both ways).
inline std::uint32_t swapRedBlue(std::uint32_t w) {
    return (w & 0xFF00FF00u) | ((w & 0xFFu) << 16) | ((w >> 16) & 0xFFu);
}

// The colour as Image bytes read as a word.
inline std::uint32_t wordOf(Color4B c) {
    return (std::uint32_t(c.a) << 24) | (std::uint32_t(c.b) << 16) | (std::uint32_t(c.g) << 8) | c.r;
}

inline std::uint32_t loadWord(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

inline void storeWord(std::uint8_t* p, std::uint32_t w) { std::memcpy(p, &w, 4); }

// `count` words (surface words or Image bytes) with red and blue swapped and `set` added. The
// two never overlap, which lets the compiler vectorise the loop.
void swapRedBlueRow(const void* __restrict from, void* __restrict to, std::size_t count, std::uint32_t set = 0) {
    const auto* src = static_cast<const std::uint8_t*>(from);
    auto* dst = static_cast<std::uint8_t*>(to);
    for (std::size_t i = 0; i < count; ++i) storeWord(dst + 4 * i, swapRedBlue(loadWord(src + 4 * i)) | set);
}

// The first word in [from, to) whose alpha is not 255, or `to`; whole runs are checked at once.
int firstUnopaque(const std::uint32_t* words, int from, int to) {
    constexpr int kRun = 16;
    int x = from;
    for (; x + kRun <= to; x += kRun) {
        std::uint32_t all = 0xFF000000u;
        for (int k = 0; k < kRun; ++k) all &= words[x + k];
        if ((all >> 24) != 0xFF) break;
    }
    while (x < to && (words[x] >> 24) == 0xFF) ++x;
    return x;
}

// The first word in [from, to) that is not 0 (fully transparent), or `to`.
int firstFilled(const std::uint32_t* words, int from, int to) {
    constexpr int kRun = 16;
    int x = from;
    for (; x + kRun <= to; x += kRun) {
        std::uint32_t any = 0;
        for (int k = 0; k < kRun; ++k) any |= words[x + k];
        if (any != 0) break;
    }
    while (x < to && words[x] == 0) ++x;
    return x;
}

bool allOpaque(const std::vector<std::uint32_t>& words) {
    std::uint32_t all = 0xFF000000u;
    for (const std::uint32_t w : words) all &= w;  // no early exit: the loop vectorises
    return (all >> 24) == 0xFF;
}


pixman_color_t pixmanColor(double r, double g, double b, double a) {
    auto channel = [](double v) {
        return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0));
    };
    return pixman_color_t{channel(r), channel(g), channel(b), channel(a)};
}

// ------------------------------------------------------------------ boxes (half-open, pixels)

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

Box intersect(const Box& a, const Box& b) {
    Box r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return r.empty() ? Box() : r;
}

Box unite(const Box& a, const Box& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Far enough outside every surface that sums and differences of these stay within int.
int clampToInt(double v) { return std::clamp(clampedInt(v), -100000000, 100000000); }

// The pixels a rectangle touches after a transform.
Box outerBox(const AffineTransform& t, const Rect& r) {
    const Rect b = t.applyToRect(r);
    if (!std::isfinite(b.minX()) || !std::isfinite(b.minY()) || !std::isfinite(b.maxX()) || !std::isfinite(b.maxY()))
        return Box();
    return {clampToInt(std::floor(b.minX())), clampToInt(std::floor(b.minY())), clampToInt(std::ceil(b.maxX())),
            clampToInt(std::ceil(b.maxY()))};
}

// The pixels whose centres a rectangle holds after a transform (clipping rectangles).
Box roundedBox(const AffineTransform& t, const Rect& r) {
    const Rect b = t.applyToRect(r);
    if (!std::isfinite(b.minX()) || !std::isfinite(b.minY()) || !std::isfinite(b.maxX()) || !std::isfinite(b.maxY()))
        return Box();
    return {clampToInt(std::round(b.minX())), clampToInt(std::round(b.minY())), clampToInt(std::round(b.maxX())),
            clampToInt(std::round(b.maxY()))};
}

bool near(double v, double target) { return std::fabs(v - target) < 1e-3; }
bool nearInteger(double v) { return near(v, std::round(v)); }

// ------------------------------------------------------------------ premultiplied surfaces

// The pixel memory of big surfaces that went, for the next surface of the same size: a
// snapshot, a grid pass or a screen picture takes the last one's pages instead of fresh
// zero-filled ones. A few are kept, the oldest dropped first; small ones go back to the heap.
class SparePixels {
public:
    // `count` words, every one `fill`.
    std::vector<std::uint32_t> take(std::size_t count, std::uint32_t fill) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = spare_.begin(); it != spare_.end(); ++it) {
                if (it->size() != count) continue;
                std::vector<std::uint32_t> pixels = std::move(*it);
                spare_.erase(it);
                bytes_ -= count * 4;
                std::fill(pixels.begin(), pixels.end(), fill);
                return pixels;
            }
        }
        return std::vector<std::uint32_t>(count, fill);
    }
    void give(std::vector<std::uint32_t>&& pixels) {
        const std::size_t bytes = pixels.size() * 4;
        if (bytes < kSmallest || bytes > kBudget) return;
        std::list<std::vector<std::uint32_t>> dropped;  // freed outside the lock
        std::lock_guard<std::mutex> lock(mutex_);
        spare_.push_back(std::move(pixels));
        bytes_ += bytes;
        while (bytes_ > kBudget || spare_.size() > kMaxKept) {
            bytes_ -= spare_.front().size() * 4;
            dropped.splice(dropped.end(), spare_, spare_.begin());
        }
    }

private:
    static constexpr std::size_t kSmallest = 1u << 20;
    static constexpr std::size_t kBudget = 8u << 20;
    static constexpr std::size_t kMaxKept = 2;
    std::mutex mutex_;
    std::list<std::vector<std::uint32_t>> spare_;
    std::size_t bytes_ = 0;
};

// Never destroyed: a surface may go at the very end of the process.
SparePixels& sparePixels() {
    static SparePixels* const pool = new SparePixels;
    return *pool;
}

struct PixmanImage {
    explicit PixmanImage(pixman_image_t* i) : image(i) {}
    ~PixmanImage() {
        if (image) pixman_image_unref(image);
    }
    PixmanImage(const PixmanImage&) = delete;
    PixmanImage& operator=(const PixmanImage&) = delete;
    pixman_image_t* image;
};

// Columns [x0, x1) of a band of rows; in a list, in order and apart.
struct Span {
    int x0, x1;
};
using Spans = std::vector<Span>;

// `from` but for the columns in `taken`, into `out`.
void spansLess(Span from, const Spans& taken, Spans& out) {
    out.clear();
    for (const Span& t : taken) {
        if (t.x1 <= from.x0) continue;
        if (t.x0 >= from.x1) break;
        if (t.x0 > from.x0) out.push_back({from.x0, t.x0});
        from.x0 = std::max(from.x0, t.x1);
        if (from.x0 >= from.x1) return;
    }
    if (from.x0 < from.x1) out.push_back(from);
}

// `more` added to `spans`, both in order and apart.
void addSpans(Spans& spans, const Spans& more) {
    for (const Span& m : more) {
        Span joined = m;
        auto first = std::lower_bound(spans.begin(), spans.end(), joined,
                                      [](const Span& a, const Span& b) { return a.x1 < b.x0; });
        auto last = first;
        while (last != spans.end() && last->x0 <= joined.x1) {
            joined = {std::min(joined.x0, last->x0), std::max(joined.x1, last->x1)};
            ++last;
        }
        spans.insert(spans.erase(first, last), joined);
    }
}

// Draws a part of an operation: the rows of `band` (within the operation's box) into `destination`,
// an image of the whole surface. What a pixel becomes does not depend on the band it is in.
using DrawRows = std::function<void(const Box& band, pixman_image_t* destination)>;

struct DeferredDraw {
    Box box;
    DrawRows draw;
    // Each pixel comes out the same whichever part of the box is drawn: columns may be split too.
    bool splits = false;
    // Sets every pixel of its box (a copy, or a fill), hiding what was drawn there before.
    bool replaces = false;
    // For a picture drawn "over", which hides what was drawn before where it is opaque and
    // leaves the target as it is where it is empty: adds to `opaque` the columns of `part`
    // where every pixel it draws is opaque, and to `empty` those where it draws nothing, each
    // in order.
    std::function<void(const Box& part, Spans& opaque, Spans& empty)> columnsOf;
    DrawRows copy;  // the same pixels set rather than blended, for where they are opaque (if any)
};

// Where a row of a picture is not opaque and where it is: from its first to past its last
// pixel that is not (none when all are), its longest run of opaque pixels and its longest run
// of empty (fully transparent) ones.
struct RowOpacity {
    int clearFirst = 0, clearEnd = 0;
    int opaqueFirst = 0, opaqueEnd = 0;
    int emptyFirst = 0, emptyEnd = 0;
};

// What rows of a picture share, in columns [c0, c1) of a view whose column 0 is the picture's
// column `x0`: every row is opaque outside [clear0, clear1) and inside [opaque0, opaque1), and
// empty inside [empty0, empty1) (each empty when there is none).
struct SharedRuns {
    int clear0, clear1, opaque0, opaque1, empty0, empty1;
};

// The rows `rowOf(v)` for v in [v0, v1).
template <class RowOf>
SharedRuns sharedRuns(const std::vector<RowOpacity>& rows, int v0, int v1, RowOf rowOf, int x0, int c0, int c1) {
    SharedRuns s{c1, c0, c0, c1, c0, c1};
    for (int v = v0; v < v1; ++v) {
        const RowOpacity& r = rows[std::size_t(rowOf(v))];
        // The row's runs reach at least as far within the columns as its own pixels would.
        const int first = std::max(r.clearFirst - x0, c0), end = std::min(r.clearEnd - x0, c1);
        if (first < end) s.clear0 = std::min(s.clear0, first), s.clear1 = std::max(s.clear1, end);
        s.opaque0 = std::max(s.opaque0, r.opaqueFirst - x0);
        s.opaque1 = std::min(s.opaque1, r.opaqueEnd - x0);
        s.empty0 = std::max(s.empty0, r.emptyFirst - x0);
        s.empty1 = std::min(s.empty1, r.emptyEnd - x0);
    }
    return s;
}

struct Surface;
// The one surface whose draws wait until its pixels are needed (frame thread only): see
// Renderer::Impl::defer.
Surface* deferringSurface = nullptr;

struct Surface {
    Surface(int w, int h, std::uint32_t fill)
        : width(w), height(h), pixels(sparePixels().take(std::size_t(w) * std::size_t(h), fill)) {
        image = pixman_image_create_bits(kFormat, w, h, pixels.data(), w * 4);
    }
    ~Surface() {
        if (deferringSurface == this) deferringSurface = nullptr;
        if (image) pixman_image_unref(image);
        sparePixels().give(std::move(pixels));
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    std::uint32_t* row(int y) { return pixels.data() + std::size_t(y) * std::size_t(width); }

    // Each row's RowOpacity: worked out when first asked, on any thread, and kept until the
    // pixels change.
    std::shared_ptr<const std::vector<RowOpacity>> rowOpacity() {
        std::lock_guard<std::mutex> lock(runsMutex);
        if (!runs) {
            auto made = std::make_shared<std::vector<RowOpacity>>(std::size_t(height));
            for (int y = 0; y < height; ++y) {
                const std::uint32_t* words = row(y);
                RowOpacity& r = (*made)[std::size_t(y)];
                for (int x = 0; x < width;) {
                    const int end = firstUnopaque(words, x, width);  // opaque [x, end)
                    if (end - x > r.opaqueEnd - r.opaqueFirst) r.opaqueFirst = x, r.opaqueEnd = end;
                    if (end == width) break;
                    if (r.clearEnd == 0) r.clearFirst = end;
                    for (x = end; x < width && (words[x] >> 24) != 0xFF;) {  // up to the next opaque one
                        if (words[x] != 0) {
                            ++x;
                            continue;
                        }
                        const int filled = firstFilled(words, x, width);  // empty [x, filled)
                        if (filled - x > r.emptyEnd - r.emptyFirst) r.emptyFirst = x, r.emptyEnd = filled;
                        x = filled;
                    }
                    r.clearEnd = x;
                }
            }
            runs = std::move(made);
        }
        return runs;
    }
    // Before the pixels change (frame thread, while nothing draws from them).
    void changing() {
        std::lock_guard<std::mutex> lock(runsMutex);
        runs.reset();
    }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    pixman_image_t* image = nullptr;
    bool opaque = false;  // every pixel has alpha 255
    std::vector<DeferredDraw> deferred;  // in order, not drawn yet

private:
    std::mutex runsMutex;
    std::shared_ptr<const std::vector<RowOpacity>> runs;
};

// The deferred draws of `surface` limited to its rows [y0, y1), through an image of their own
// (pixman images are not shared between threads). Where a later draw sets every pixel of the
// rows, what the draws before it would leave is never seen: they are drawn only in the columns
// no later one hides, and a picture is copied rather than blended where it is opaque.
void drawDeferredRows(Surface& surface, int y0, int y1) {
    PixmanImage destination(
        pixman_image_create_bits(kFormat, surface.width, surface.height, surface.pixels.data(), surface.width * 4));
    if (!destination.image) return;
    const Box rows{0, y0, surface.width, y1};
    const std::vector<DeferredDraw>& draws = surface.deferred;
    struct Step {
        const DrawRows* draw;
        Box box;
    };
    thread_local std::vector<Step> steps;  // last draw first
    thread_local Spans hidden, shown, kept, opaque, empty, blended;
    steps.clear();
    hidden.clear();
    for (std::size_t i = draws.size(); i-- > 0;) {
        const DeferredDraw& d = draws[i];
        const Box piece = intersect(d.box, rows);
        if (piece.empty()) continue;
        spansLess({piece.x0, piece.x1}, hidden, shown);
        if (shown.empty()) continue;
        opaque.clear();
        empty.clear();
        if (d.replaces) opaque.push_back({piece.x0, piece.x1});
        else if (d.columnsOf) d.columnsOf(piece, opaque, empty);
        if (d.box.y0 > y0 || d.box.y1 < y1) opaque.clear();  // hides nothing unless over all of the rows
        if (d.splits && !empty.empty()) {  // nothing to draw where its picture is empty
            kept.clear();
            for (const Span& part : shown) {
                spansLess(part, empty, blended);
                kept.insert(kept.end(), blended.begin(), blended.end());
            }
            shown.swap(kept);
        }
        auto columns = [&piece](const Span& c) { return Box{c.x0, piece.y0, c.x1, piece.y1}; };
        if (!d.splits) {
            steps.push_back({&d.draw, piece});
        } else {
            for (const Span& part : shown) {
                if (!d.copy || opaque.empty()) {
                    steps.push_back({&d.draw, columns(part)});
                    continue;
                }
                spansLess(part, opaque, blended);
                for (const Span& b : blended) steps.push_back({&d.draw, columns(b)});
                for (const Span& o : opaque) {
                    const Span set{std::max(o.x0, part.x0), std::min(o.x1, part.x1)};
                    if (set.x0 < set.x1) steps.push_back({&d.copy, columns(set)});
                }
            }
        }
        addSpans(hidden, opaque);
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) (*step->draw)(step->box, destination.image);
}

void forgetDeferred(Surface& surface) {
    surface.deferred.clear();
    if (deferringSurface == &surface) deferringSurface = nullptr;
}

int bandCount(int rows) { return (rows + kBandRows - 1) / kBandRows; }

void drawDeferred(Surface& surface) {
    if (surface.deferred.empty()) return;
    surface.changing();
    if (surface.pixels.size() < kLeastBandedPixels) {
        drawDeferredRows(surface, 0, surface.height);
    } else {
        BandRun run(bandCount(surface.height), [&surface](int band) {
            drawDeferredRows(surface, band * kBandRows, std::min(surface.height, (band + 1) * kBandRows));
        });
    }
    forgetDeferred(surface);
}

// Before anything reads or writes a render target's pixels: the deferred draws, whose sources
// may be that target, are drawn.
void drawAllDeferred() {
    if (deferringSurface) drawDeferred(*deferringSurface);
}

bool drawableSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

bool imageUsable(const Image& image) {
    return drawableSize(image.width, image.height) &&
           image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4;
}

// The premultiplied pixels of `image` into a surface of its size. Touches nothing else, so
// several can be filled at once.
void fillFromImage(Surface& surface, const Image& image) {
    // Opaque pixels only swap channels; the others are premultiplied afterwards (the same on
    // either channel order).
    std::vector<std::uint32_t>& words = surface.pixels;
    swapRedBlueRow(image.rgba.data(), words.data(), words.size());
    surface.opaque = allOpaque(words);
    if (!surface.opaque)
        for (std::uint32_t& w : words)
            if ((w >> 24) != 255) w = premultiply(w);
}

std::shared_ptr<Surface> surfaceFromImage(const Image& image) {
    auto surface = std::make_shared<Surface>(image.width, image.height, 0u);
    if (!surface->image) return nullptr;
    fillFromImage(*surface, image);
    return surface;
}

bool surfaceCurrent(const Texture& texture) {
    return texture.backendCache && texture.backendVersion == texture.version();
}

// The premultiplied form of a texture, made again whenever its image changed. A render target's
// surface is its pixels: it is made again only when someone wrote into its image.
std::shared_ptr<Surface> surfaceOf(Texture& texture) {
    if (surfaceCurrent(texture)) return std::static_pointer_cast<Surface>(texture.backendCache);
    if (!imageUsable(texture.image())) return nullptr;
    std::shared_ptr<Surface> made = surfaceFromImage(texture.image());
    if (!made) return nullptr;
    texture.backendCache = made;
    texture.backendVersion = texture.version();
    return made;
}

// Makes, several at once, the surfaces that pictures about to be drawn lack, decoding first the
// ones that wait for it. Render targets keep their own way (surfaceOf). The pixel memory is
// taken on the calling thread, where it stays.
void prepareSurfaces(std::vector<Texture*> pictures) {
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [](const Texture* t) { return !t || t->isTarget() || surfaceCurrent(*t); }),
                   pictures.end());
    if (pictures.size() < 2) return;  // made on the way, as usual
    Texture::decodeWaiting(pictures);
    std::vector<Texture*> lacking;
    std::unordered_set<const Texture*> seen;
    for (Texture* texture : pictures)
        if (imageUsable(texture->image()) && seen.insert(texture).second) lacking.push_back(texture);
    if (lacking.size() < 2) return;
    std::vector<const Image*> images;
    std::vector<std::shared_ptr<Surface>> made;
    for (Texture* texture : lacking) {
        images.push_back(&texture->image());
        made.push_back(std::make_shared<Surface>(texture->image().width, texture->image().height, 0u));
    }
    runInParallel(lacking.size(), [&](std::size_t i) {
        if (made[i]->image) fillFromImage(*made[i], *images[i]);
    });
    for (std::size_t i = 0; i < lacking.size(); ++i) {
        if (!made[i]->image) continue;
        lacking[i]->backendCache = made[i];
        lacking[i]->backendVersion = lacking[i]->version();
    }
}

// surfaceOf() with every pixel drawn, for reading.
std::shared_ptr<Surface> drawnSurfaceOf(Texture& texture) {
    std::shared_ptr<Surface> surface = surfaceOf(texture);
    if (surface) drawDeferred(*surface);
    return surface;
}

// A render target's straight pixels as stored (rows bottom first), from its surface.
void readTargetPixels(const Texture& texture, Image& out) {
    auto* surface = static_cast<Surface*>(texture.backendCache.get());
    drawDeferred(*surface);
    out.width = surface->width;
    out.height = surface->height;
    out.rgba.resize(surface->pixels.size() * 4);
    std::uint8_t* dst = out.rgba.data();
    for (const std::uint32_t px : surface->pixels) {
        storeWord(dst, swapRedBlue(unpremultiply(px)));
        dst += 4;
    }
}

enum class Blend { Over, Add, Erase };

Blend blendOf(const BlendFunc& f) {
    constexpr unsigned kZero = 0, kOne = 1, kOneMinusSrcAlpha = 0x0303;
    if (f.dst == kOne) return Blend::Add;
    if (f.src == kZero && f.dst == kOneMinusSrcAlpha) return Blend::Erase;
    return Blend::Over;
}

pixman_op_t opOf(Blend b) {
    switch (b) {
        case Blend::Add: return PIXMAN_OP_ADD;
        case Blend::Erase: return PIXMAN_OP_OUT_REVERSE;
        case Blend::Over: break;
    }
    return PIXMAN_OP_OVER;
}

// pixman's 16.16 fixed point, held within its range (its own macro converts unchecked).
pixman_fixed_t toFixed(double v) { return clampedInt(v * 65536.0); }

void setTransform(pixman_image_t* image, const AffineTransform& destToSource) {
    pixman_transform_t t;
    t.matrix[0][0] = toFixed(destToSource.a);
    t.matrix[0][1] = toFixed(destToSource.c);
    t.matrix[0][2] = toFixed(destToSource.tx);
    t.matrix[1][0] = toFixed(destToSource.b);
    t.matrix[1][1] = toFixed(destToSource.d);
    t.matrix[1][2] = toFixed(destToSource.ty);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    pixman_image_set_transform(image, &t);
}

// The affine map taking triangle `from` onto triangle `to`; false when `from` is degenerate.
bool triangleMap(const Vec2 from[3], const Vec2 to[3], AffineTransform& out) {
    const double ax = from[1].x - from[0].x, ay = from[1].y - from[0].y;
    const double bx = from[2].x - from[0].x, by = from[2].y - from[0].y;
    const double det = ax * by - bx * ay;
    if (std::fabs(det) < 1e-9) return false;
    const double ux = to[1].x - to[0].x, uy = to[1].y - to[0].y;
    const double vx = to[2].x - to[0].x, vy = to[2].y - to[0].y;
    // L * [a b] = [u v]  =>  L = [u v] * inverse([a b])
    const double i00 = by / det, i01 = -bx / det, i10 = -ay / det, i11 = ax / det;
    out.a = static_cast<float>(ux * i00 + vx * i10);
    out.c = static_cast<float>(ux * i01 + vx * i11);
    out.b = static_cast<float>(uy * i00 + vy * i10);
    out.d = static_cast<float>(uy * i01 + vy * i11);
    out.tx = static_cast<float>(to[0].x - (out.a * from[0].x + out.c * from[0].y));
    out.ty = static_cast<float>(to[0].y - (out.b * from[0].x + out.d * from[0].y));
    return true;
}

pixman_point_fixed_t fixedPoint(Vec2 p) { return {toFixed(p.x), toFixed(p.y)}; }

}  // namespace

// ------------------------------------------------------------------ the pass

struct Renderer::Impl {
    Renderer* owner = nullptr;
    std::shared_ptr<Surface> surface;
    Texture* texture = nullptr;  // a texture target
    Image* mirror = nullptr;     // its straight image, kept in step (a render target's only once needed)
    bool topFirst = true;
    Box pending;  // drawn into the surface, not yet into the mirror
    ColorMask mask;
    Box clip;

    int width() const { return surface->width; }
    int height() const { return surface->height; }
    Box full() const { return {0, 0, width(), height()}; }

    AffineTransform toPixels() const {
        if (!topFirst) return AffineTransform();
        AffineTransform t;
        t.d = -1.0f;
        t.ty = static_cast<float>(height());
        return t;
    }

    std::uint8_t* mirrorPixel(int x, int y) const {
        return mirror->rgba.data() + (std::size_t(y) * std::size_t(width()) + std::size_t(x)) * 4;
    }

    void flushPending() {
        if (!mirror || pending.empty()) {
            pending = Box();
            return;
        }
        const int n = pending.width();
        for (int y = pending.y0; y < pending.y1; ++y) {
            const std::uint32_t* src = surface->row(y) + pending.x0;
            std::uint8_t* dst = mirrorPixel(pending.x0, y);
            // Opaque pixels only swap channels (a loop the compiler vectorises); the others are
            // mended afterwards.
            swapRedBlueRow(src, dst, std::size_t(n));
            for (int x = 0; x < n; ++x)
                if ((src[x] >> 24) != 255) storeWord(dst + 4 * x, swapRedBlue(unpremultiply(src[x])));
        }
        pending = Box();
    }

    // A render target that has no straight copy starts one when an operation needs the exact
    // straight colour: a colour mask keeps it for the masked channels, and a clear colour that
    // premultiplying changes is kept as it was given. Until then its surface says it all.
    void keepStraightColour() {
        if (mirror || !texture || !texture->isTarget()) return;
        mirror = &texture->keepStraightCopy();
        pending = Box();
    }

    // A render target without a straight copy, and the screen, keep their draws for later (in
    // bands, on a few threads; a band at a time as a target's JPEG file is encoded) until
    // their pixels are needed. One surface at a time keeps any: its draws read other textures
    // as they are now, so whatever writes or reads a target's pixels first draws what waits.
    bool defers() const { return (!texture || texture->isTarget()) && !mirror; }

    // What `draw` does to the target: may it go in bands, and does it leave nothing of what
    // was there before in its box (a copy sets every pixel of it, transparent where its
    // picture does not reach).
    enum class Kind { Bands, BandsReplacing, Whole };

    void defer(const Box& box, DrawRows draw, Kind kind, DeferredDraw traits = {}) {
        Surface& s = *surface;
        if (deferringSurface != &s) drawAllDeferred();
        if (kind == Kind::BandsReplacing && box.x0 == 0 && box.y0 == 0 && box.x1 == width() && box.y1 == height())
            s.deferred.clear();  // all of it set again
        else if (s.deferred.size() >= kMostDeferredDraws)
            drawDeferred(s);
        traits.box = box;
        traits.draw = std::move(draw);
        traits.replaces = kind == Kind::BandsReplacing;
        s.deferred.push_back(std::move(traits));
        deferringSurface = &s;
    }

    // Runs `draw` limited to `box` and keeps the mirror and the colour mask right.
    void paint(Box box, const DrawRows& draw, Kind kind = Kind::Bands, DeferredDraw traits = {}) {
        box = intersect(intersect(box, full()), clip);
        if (box.empty()) return;
        if (mask == ColorMask::all() && kind != Kind::Whole && defers()) {
            defer(box, draw, kind, std::move(traits));
            return;
        }
        drawAllDeferred();
        surface->changing();
        if (mask == ColorMask::all()) {
            draw(box, surface->image);
            if (mirror) pending = unite(pending, box);
            return;
        }
        // Masked channels keep the target's straight colour: remember it, draw, merge.
        keepStraightColour();
        flushPending();
        std::vector<std::uint32_t> before;
        if (!mirror) {
            before.reserve(std::size_t(box.width()) * std::size_t(box.height()));
            for (int y = box.y0; y < box.y1; ++y) {
                const std::uint32_t* src = surface->row(y) + box.x0;
                for (int x = box.x0; x < box.x1; ++x) before.push_back(unpremultiply(*src++));
            }
        }
        draw(box, surface->image);
        std::uint32_t keep = 0;
        if (!mask.r) keep |= 0x00FF0000u;
        if (!mask.g) keep |= 0x0000FF00u;
        if (!mask.b) keep |= 0x000000FFu;
        if (!mask.a) keep |= 0xFF000000u;
        if (keep == 0x00FFFFFFu && mirror) {
            // Alpha only (the erase brush): the kept colour with the new alpha.
            for (int y = box.y0; y < box.y1; ++y) {
                std::uint32_t* px = surface->row(y) + box.x0;
                std::uint8_t* m = mirrorPixel(box.x0, y);
                for (int x = box.x0; x < box.x1; ++x, ++px, m += 4) {
                    const std::uint32_t kept = loadWord(m);
                    if ((kept >> 24) == (*px >> 24)) {  // untouched by the brush
                        *px = premultiply(swapRedBlue(kept));
                        continue;
                    }
                    const std::uint32_t merged = (kept & 0x00FFFFFFu) | (*px & 0xFF000000u);
                    storeWord(m, merged);
                    *px = premultiply(swapRedBlue(merged));
                }
            }
            return;
        }
        std::size_t i = 0;
        for (int y = box.y0; y < box.y1; ++y) {
            std::uint32_t* px = surface->row(y) + box.x0;
            std::uint8_t* m = mirror ? mirrorPixel(box.x0, y) : nullptr;
            for (int x = box.x0; x < box.x1; ++x, ++px) {
                const std::uint32_t old = m ? swapRedBlue(loadWord(m)) : before[i++];
                const std::uint32_t merged = (unpremultiply(*px) & ~keep) | (old & keep);
                *px = premultiply(merged);
                if (m) {
                    storeWord(m, swapRedBlue(merged));
                    m += 4;
                }
            }
        }
    }

    static void composite(pixman_op_t op, pixman_image_t* src, pixman_image_t* maskImage, pixman_image_t* destination,
                          const Box& b, int srcX, int srcY) {
        pixman_image_composite32(op, src, maskImage, destination, srcX, srcY, 0, 0, b.x0, b.y0, b.width(), b.height());
    }

    void drawTexture(Texture& tex, const Rect& tr, const Rect& quad, const AffineTransform& toTarget,
                     const DrawOptions& o);
    void fillRect(const Rect& quad, const AffineTransform& toTarget, Color4B color);
    void clear(Color4B color);
    void visitTree(Node* root, const AffineTransform& rootToTarget, bool rootGridDrawn);
    void drawGrid(GridNode* grid, const AffineTransform& toTarget);
};

void Renderer::Impl::drawTexture(Texture& tex, const Rect& tr, const Rect& quad, const AffineTransform& toTarget,
                                 const DrawOptions& o) {
    if (&tex == texture) return;  // a texture never draws into itself
    if (o.opacity == 0 || o.tint.a == 0) return;
    if (!(tr.size.width > 0.0f && tr.size.height > 0.0f && quad.size.width > 0.0f && quad.size.height > 0.0f)) return;
    std::shared_ptr<Surface> src = drawnSurfaceOf(tex);
    if (!src) return;

    // Whole texture pixels covering the rectangle; the quad grows with them so the scale stays.
    const int sx0 = std::clamp(clampToInt(std::floor(tr.minX())), 0, src->width);
    const int sy0 = std::clamp(clampToInt(std::floor(tr.minY())), 0, src->height);
    const int sx1 = std::clamp(clampToInt(std::ceil(tr.maxX())), 0, src->width);
    const int sy1 = std::clamp(clampToInt(std::ceil(tr.maxY())), 0, src->height);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    const double kx = double(quad.size.width) / tr.size.width;
    const double ky = double(quad.size.height) / tr.size.height;
    AffineTransform texToNode;
    texToNode.a = static_cast<float>(o.flipX ? -kx : kx);
    texToNode.tx = static_cast<float>(o.flipX ? quad.maxX() - kx * (sx0 - tr.minX()) : quad.minX() + kx * (sx0 - tr.minX()));
    texToNode.d = static_cast<float>(o.flipY ? ky : -ky);
    texToNode.ty = static_cast<float>(o.flipY ? quad.minY() + ky * (sy0 - tr.minY()) : quad.maxY() - ky * (sy0 - tr.minY()));

    const AffineTransform nodeToPixels = toPixels() * toTarget;
    const AffineTransform m = nodeToPixels * texToNode;  // view pixels -> target pixels
    if (!m.invertible()) return;
    const int sw = sx1 - sx0, sh = sy1 - sy0;
    const Box box = intersect(outerBox(m, Rect(0, 0, float(sw), float(sh))), outerBox(nodeToPixels, quad));
    if (box.empty()) return;

    const bool axisAligned = near(m.b, 0) && near(m.c, 0);
    // Turned upside down at the pixel scale (a sprite into a render target, which stores its rows
    // bottom first): the view reads the rows bottom first instead, and is then only shifted.
    const bool rowsFlipped = axisAligned && near(m.a, 1) && near(m.d, -1) && nearInteger(m.tx) && nearInteger(m.ty);
    const bool wholeShift =
        rowsFlipped || (axisAligned && near(m.a, 1) && near(m.d, 1) && nearInteger(m.tx) && nearInteger(m.ty));
    const bool pixelExact = axisAligned && near(std::fabs(m.a), 1) && near(std::fabs(m.d), 1) && nearInteger(m.tx) &&
                            nearInteger(m.ty);
    int srcX = 0, srcY = 0;
    if (wholeShift) {
        srcX = -clampToInt(std::round(m.tx));
        srcY = -clampToInt(std::round(rowsFlipped ? m.ty - float(sh) : m.ty));
    }
    const AffineTransform targetToView = m.inverse();

    const Blend blend = blendOf(o.blend);
    const bool tinted = o.tint.r != 255 || o.tint.g != 255 || o.tint.b != 255;
    const double alpha = (o.opacity / 255.0) * (o.tint.a / 255.0);
    const bool opaqueCopy = blend == Blend::Over && !tinted && alpha >= 1.0 && src->opaque && wholeShift;
    const Color4B tint = o.tint;
    // Everything by value: the draw may run later, in bands on other threads, each with its own view.
    auto drawAs = [=](const Box& b, pixman_image_t* destination, bool copying) {
        const int stride = src->width * 4;
        PixmanImage view(rowsFlipped ? pixman_image_create_bits(kFormat, sw, sh, src->row(sy0 + sh - 1) + sx0, -stride)
                                     : pixman_image_create_bits(kFormat, sw, sh, src->row(sy0) + sx0, stride));
        if (!view.image) return;
        if (!wholeShift) {
            setTransform(view.image, targetToView);
            pixman_image_set_filter(view.image, pixelExact ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr,
                                    0);
        }
        int sxAt = srcX + b.x0, syAt = srcY + b.y0;
        if (copying) {
            composite(PIXMAN_OP_SRC, view.image, nullptr, destination, b, sxAt, syAt);
            return;
        }
        pixman_image_t* source = view.image;
        PixmanImage resampled(nullptr);
        if (!wholeShift && axisAligned && (blend != Blend::Over || tinted)) {
            // pixman scales fast only for plain copies and "over": scale into a scratch picture
            // first, then blend that unscaled.
            resampled.image = pixman_image_create_bits(kFormat, b.width(), b.height(), nullptr, 0);
            if (!resampled.image) return;
            pixman_image_composite32(PIXMAN_OP_SRC, view.image, nullptr, resampled.image, sxAt, syAt, 0, 0, 0, 0,
                                     b.width(), b.height());
            source = resampled.image;
            sxAt = syAt = 0;
        }
        PixmanImage alphaMask(nullptr);
        if (alpha < 1.0) {
            const pixman_color_t c = pixmanColor(0, 0, 0, alpha);
            alphaMask.image = pixman_image_create_solid_fill(&c);
        }
        if (!tinted || blend == Blend::Erase) {
            composite(opOf(blend), source, alphaMask.image, destination, b, sxAt, syAt);
            return;
        }
        // Tinted: the colour goes through a per-channel mask. "Over" is split into taking away
        // what the source covers and adding the tinted source, which is exact.
        const pixman_color_t ca =
            pixmanColor(tint.r / 255.0 * alpha, tint.g / 255.0 * alpha, tint.b / 255.0 * alpha, alpha);
        PixmanImage tintMask(pixman_image_create_solid_fill(&ca));
        pixman_image_set_component_alpha(tintMask.image, 1);
        if (blend == Blend::Over)
            composite(PIXMAN_OP_OUT_REVERSE, source, alphaMask.image, destination, b, sxAt, syAt);
        composite(PIXMAN_OP_ADD, source, tintMask.image, destination, b, sxAt, syAt);
    };
    auto draw = [drawAs, opaqueCopy](const Box& b, pixman_image_t* destination) { drawAs(b, destination, opaqueCopy); };
    DeferredDraw traits;
    // Only shifted, or moved without scaling or turning: pixman then samples each target pixel
    // at the same place whatever part is drawn.
    traits.splits = wholeShift || (m.b == 0.0f && m.c == 0.0f && std::fabs(m.a) == 1.0f && std::fabs(m.d) == 1.0f);
    if (blend == Blend::Over && !tinted && alpha >= 1.0 && wholeShift && !src->opaque) {
        traits.columnsOf = [=](const Box& part, Spans& opaque, Spans& empty) {
            // Target pixel (x, y) shows view pixel (x + srcX, y + srcY), source column x + srcX + sx0.
            const int u0 = part.x0 + srcX, u1 = part.x1 + srcX;
            if (u0 < 0 || u1 > sw || part.y0 + srcY < 0 || part.y1 + srcY > sh) return;
            const SharedRuns r = sharedRuns(
                *src->rowOpacity(), part.y0 + srcY, part.y1 + srcY,
                [=](int v) { return rowsFlipped ? sy0 + sh - 1 - v : sy0 + v; }, sx0, u0, u1);
            Spans found;
            if (r.clear0 >= r.clear1) {
                found.push_back({u0, u1});
            } else {
                if (u0 < r.clear0) found.push_back({u0, r.clear0});
                if (r.clear1 < u1) found.push_back({r.clear1, u1});
            }
            if (r.opaque0 < r.opaque1) addSpans(found, Spans{{r.opaque0, r.opaque1}});
            for (const Span& f : found) opaque.push_back({f.x0 - srcX, f.x1 - srcX});
            if (r.empty0 < r.empty1) empty.push_back({r.empty0 - srcX, r.empty1 - srcX});
        };
        traits.copy = [drawAs](const Box& b, pixman_image_t* destination) { drawAs(b, destination, true); };
    } else if (blend == Blend::Over && !tinted && alpha >= 1.0 && axisAligned && near(m.a, 1) &&
               near(std::fabs(m.d), 1)) {
        // Moved by a fraction of a pixel: each target pixel blends the 2 x 2 view pixels around
        // it, so it is opaque (or empty) where all of those are. The view pixels taken as around
        // it reach one further on each side, for pixman's fixed-point positions.
        const double tx = m.tx, ty = m.ty, dy = m.d > 0 ? 1 : -1;  // target x = view x + tx, y = view y * dy + ty
        traits.columnsOf = [=](const Box& part, Spans& opaque, Spans& empty) {
            const double ya = (part.y0 - ty) * dy, yb = (part.y1 - ty) * dy;
            const int v0 = clampToInt(std::floor(std::min(ya, yb))) - 2;
            const int v1 = clampToInt(std::floor(std::max(ya, yb))) + 3;
            if (v0 < 0 || v1 > sh) return;  // some of them beyond the picture's rows
            const SharedRuns r = sharedRuns(*src->rowOpacity(), v0, v1, [=](int v) { return sy0 + v; }, sx0, 0, sw);
            // Target column x takes view columns floor(x - tx) - 2 to floor(x - tx) + 2.
            auto targetColumns = [&](int c0, int c1, Spans& out) {
                const int x0 = std::max(part.x0, clampToInt(std::ceil(c0 + 3 + tx)));
                const int x1 = std::min(part.x1, clampToInt(std::floor(c1 - 3 + tx)) + 1);
                if (x0 < x1) out.push_back({x0, x1});
            };
            targetColumns(r.opaque0, r.opaque1, opaque);
            targetColumns(r.empty0, r.empty1, empty);
        };
    }
    paint(box, draw, opaqueCopy ? Kind::BandsReplacing : Kind::Bands, std::move(traits));
}

void Renderer::Impl::fillRect(const Rect& quad, const AffineTransform& toTarget, Color4B color) {
    if (color.a == 0 || !(quad.size.width > 0.0f && quad.size.height > 0.0f)) return;
    const AffineTransform t = toPixels() * toTarget;
    const double a = color.a / 255.0;
    const pixman_color_t c = pixmanColor(color.r / 255.0 * a, color.g / 255.0 * a, color.b / 255.0 * a, a);
    if (near(t.b, 0) && near(t.c, 0)) {
        DeferredDraw traits;
        traits.splits = true;
        paint(
            roundedBox(t, quad),
            [c](const Box& b, pixman_image_t* destination) {
                PixmanImage solid(pixman_image_create_solid_fill(&c));
                composite(PIXMAN_OP_OVER, solid.image, nullptr, destination, b, 0, 0);
            },
            Kind::Bands, std::move(traits));
        return;
    }
    // Turned: aliased triangle edges are drawn in one piece, here and now.
    PixmanImage solid(pixman_image_create_solid_fill(&c));
    const Vec2 p[4] = {t.apply({quad.minX(), quad.minY()}), t.apply({quad.maxX(), quad.minY()}),
                       t.apply({quad.maxX(), quad.maxY()}), t.apply({quad.minX(), quad.maxY()})};
    const pixman_triangle_t tris[2] = {{fixedPoint(p[0]), fixedPoint(p[1]), fixedPoint(p[2])},
                                       {fixedPoint(p[0]), fixedPoint(p[2]), fixedPoint(p[3])}};
    paint(
        outerBox(t, quad),
        [&](const Box& b, pixman_image_t* destination) {
            pixman_region32_t region;
            pixman_region32_init_rect(&region, b.x0, b.y0, unsigned(b.width()), unsigned(b.height()));
            pixman_image_set_clip_region32(destination, &region);
            pixman_composite_triangles(PIXMAN_OP_OVER, solid.image, destination, PIXMAN_a8, 0, 0, 0, 0, 2, tris);
            pixman_image_set_clip_region32(destination, nullptr);
            pixman_region32_fini(&region);
        },
        Kind::Whole);
}

void Renderer::Impl::clear(Color4B color) {
    const std::uint32_t straight = wordOf(color);
    const std::uint32_t premultiplied = premultiply(swapRedBlue(straight));
    if (swapRedBlue(unpremultiply(premultiplied)) != straight) keepStraightColour();
    pending = Box();
    if (defers()) {
        DeferredDraw fill;
        fill.splits = true;
        defer(full(), [premultiplied](const Box& b, pixman_image_t* destination) {
            const int stride = pixman_image_get_stride(destination) / 4;
            std::uint32_t* bits = pixman_image_get_data(destination);
            for (int y = b.y0; y < b.y1; ++y)
                std::fill(bits + std::ptrdiff_t(y) * stride + b.x0, bits + std::ptrdiff_t(y) * stride + b.x1, premultiplied);
        }, Kind::BandsReplacing, fill);
        return;
    }
    drawAllDeferred();
    surface->changing();
    std::fill(surface->pixels.begin(), surface->pixels.end(), premultiplied);
    if (mirror) {
        std::uint8_t* p = mirror->rgba.data();
        for (std::size_t i = 0, n = surface->pixels.size(); i < n; ++i, p += 4) storeWord(p, straight);
    }
}

namespace {
GridNode* deformingGrid(Node* node) {
    auto* grid = dynamic_cast<GridNode*>(node);
    return grid && grid->isDeformed() ? grid : nullptr;
}
}  // namespace

void Renderer::Impl::visitTree(Node* root, const AffineTransform& rootToTarget, bool rootGridDrawn) {
    if (!root || !root->isVisible()) return;
    struct State {
        AffineTransform toTarget;
        Box clip;
        bool visible = true;
        bool inGrid = false;  // drawn by a deforming grid node above it
    };
    const Box outerClip = clip;
    std::unordered_map<const Node*, State> states;
    const AffineTransform pixels = toPixels();
    auto ownClip = [&](Node* n, const State& s, Box box) {
        Rect r;
        if (n->getClippingRect(r)) box = intersect(box, roundedBox(pixels * s.toTarget, r));
        return box;
    };
    {
        State& s = states[root];
        s.toTarget = rootToTarget;
        s.clip = ownClip(root, s, outerClip);
    }
    // Parents before children: a node's state comes from its parent's.
    std::function<const State&(Node*)> stateOf = [&](Node* n) -> const State& {
        auto found = states.find(n);
        if (found != states.end()) return found->second;
        Node* parent = n->getParent();
        const State& ps = stateOf(parent);
        State s;
        s.toTarget = ps.toTarget * n->getNodeToParentTransform();
        s.visible = ps.visible && n->isVisible();
        s.inGrid = ps.inGrid || (deformingGrid(parent) && !(parent == root && rootGridDrawn));
        s.clip = ownClip(n, s, ps.clip);
        return states.emplace(n, s).first->second;
    };
    const std::vector<Node*> order = drawOrder(root);
    for (Node* n : order) {
        const State& s = stateOf(n);
        if (!s.visible || s.inGrid) continue;
        clip = s.clip;
        GridNode* grid = deformingGrid(n);
        if (grid && !(n == root && rootGridDrawn)) drawGrid(grid, s.toTarget);
        else n->draw(*owner, s.toTarget);
    }
    clip = outerClip;
}

void Renderer::Impl::drawGrid(GridNode* grid, const AffineTransform& toTarget) {
    // The subtree goes into a transparent picture of the target's size first.
    std::unique_ptr<Renderer> off(new Renderer(std::make_unique<Impl>()));
    Impl& o = *off->impl_;
    o.owner = off.get();
    o.surface = std::make_shared<Surface>(width(), height(), 0u);
    if (!o.surface->image) return;
    o.topFirst = topFirst;
    o.clip = o.full();
    o.visitTree(grid, toTarget, true);

    const GridSize g = grid->meshSize();
    const int cols = std::max(1, g.columns), rows = std::max(1, g.rows);
    const float w = float(width()), h = float(height());
    // Depth seen through a perspective from in front of the target's centre.
    const float eye = h / 1.1566f;
    const Vec2 centre(w * 0.5f, h * 0.5f);
    const AffineTransform pixels = toPixels();
    std::vector<Vec2> flat, moved;
    flat.reserve(std::size_t(cols + 1) * std::size_t(rows + 1));
    moved.reserve(flat.capacity());
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const Vec2 p(w * float(i) / float(cols), h * float(j) / float(rows));
            const float z = grid->depthAt(p);
            const float f = eye / std::max(eye - z, eye * 0.1f);
            flat.push_back(pixels.apply(p));
            moved.push_back(pixels.apply(centre + (p - centre) * f));
        }
    }
    pixman_image_set_filter(o.surface->image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    paint(
        full(),
        [&](const Box& b, pixman_image_t* destination) {
        pixman_region32_t region;
        pixman_region32_init_rect(&region, b.x0, b.y0, unsigned(b.width()), unsigned(b.height()));
        pixman_image_set_clip_region32(destination, &region);
        auto at = [&](int i, int j) { return std::size_t(j) * std::size_t(cols + 1) + std::size_t(i); };
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < cols; ++i) {
                const std::size_t corner[2][3] = {{at(i, j), at(i + 1, j), at(i + 1, j + 1)},
                                                  {at(i, j), at(i + 1, j + 1), at(i, j + 1)}};
                for (const auto& tri : corner) {
                    const Vec2 dst[3] = {moved[tri[0]], moved[tri[1]], moved[tri[2]]};
                    const Vec2 srcPts[3] = {flat[tri[0]], flat[tri[1]], flat[tri[2]]};
                    AffineTransform destToSource;
                    if (!triangleMap(dst, srcPts, destToSource)) continue;
                    setTransform(o.surface->image, destToSource);
                    const pixman_triangle_t t = {fixedPoint(dst[0]), fixedPoint(dst[1]), fixedPoint(dst[2])};
                    // Aliased edges so that neighbouring cells meet without seams.
                    pixman_composite_triangles(PIXMAN_OP_OVER, o.surface->image, destination, PIXMAN_a1, 0, 0, 0, 0, 1, &t);
                }
            }
        }
        pixman_image_set_clip_region32(destination, nullptr);
        pixman_region32_fini(&region);
        },
        Kind::Whole);  // one source image, its transform set per cell
}

// ------------------------------------------------------------------ Renderer

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Renderer::~Renderer() {
    if (impl_) finish();
}

std::unique_ptr<Renderer> Renderer::forTexture(Texture& target) {
    std::shared_ptr<Surface> surface = surfaceOf(target);
    if (!surface) return nullptr;
    surface->opaque = false;  // what is drawn may leave holes
    surface->changing();
    auto impl = std::make_unique<Impl>();
    impl->surface = surface;
    impl->texture = &target;
    impl->mirror = target.isTarget() ? target.straightCopy() : &target.mutableImage();
    target.backendVersion = target.version();  // the surface is the truth while drawing
    impl->topFirst = false;
    impl->clip = impl->full();
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    r->impl_->owner = r.get();
    return r;
}

std::unique_ptr<Renderer> Renderer::forScreen(int width, int height) {
    if (!drawableSize(width, height)) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->surface = std::make_shared<Surface>(width, height, 0xFF000000u);
    if (!impl->surface->image) return nullptr;
    impl->topFirst = true;
    impl->clip = impl->full();
    std::unique_ptr<Renderer> r(new Renderer(std::move(impl)));
    r->impl_->owner = r.get();
    return r;
}

int Renderer::width() const { return impl_->width(); }
int Renderer::height() const { return impl_->height(); }

void Renderer::visit(Node* node, const AffineTransform& parentToTarget) {
    if (!node) return;
    prepareSurfaces(shownPictures(node));
    impl_->visitTree(node, parentToTarget * node->getNodeToParentTransform(), false);
}

void Renderer::drawTexture(Texture& texture, const Rect& textureRect, const Rect& quad,
                           const AffineTransform& toTarget, const DrawOptions& options) {
    impl_->drawTexture(texture, textureRect, quad, toTarget, options);
}

void Renderer::fillRect(const Rect& quad, const AffineTransform& toTarget, Color4B color) {
    impl_->fillRect(quad, toTarget, color);
}

void Renderer::clear(Color4B color) { impl_->clear(color); }
void Renderer::setColorMask(ColorMask mask) { impl_->mask = mask; }
ColorMask Renderer::colorMask() const { return impl_->mask; }

void Renderer::finish() {
    impl_->flushPending();
    if (impl_->texture) {
        impl_->texture->touch();  // tells other users the pixels changed
        impl_->texture->backendVersion = impl_->texture->version();
    }
}

void Renderer::takePicture(Image& out) {
    impl_->flushPending();
    drawDeferred(*impl_->surface);
    const Surface& s = *impl_->surface;
    out.width = s.width;
    out.height = s.height;
    out.rgba.resize(s.pixels.size() * 4);
    for (int y = 0; y < s.height; ++y) {
        const int from = impl_->topFirst ? y : s.height - 1 - y;
        const std::uint32_t* src = s.pixels.data() + std::size_t(from) * std::size_t(s.width);
        std::uint8_t* dst = out.rgba.data() + std::size_t(y) * std::size_t(s.width) * 4;
        swapRedBlueRow(src, dst, std::size_t(s.width), 0xFF000000u);  // onto black
    }
}

// ------------------------------------------------------------------ screens and files

bool renderScene(Node* root, int width, int height, Image& out) {
    std::unique_ptr<Renderer> r = Renderer::forScreen(width, height);
    if (!r || !root) return false;
    r->visit(root);
    r->takePicture(out);
    return true;
}

bool renderRunningScene(Image& out) {
    if (!engineRunning()) return false;
    Director& d = director();
    const Size size = d.getVisibleSize();
    Scene* running = d.getRunningScene();
    Scene* outgoing = d.outgoingScene();
    if (!running && !outgoing) return false;
    std::unique_ptr<Renderer> r = Renderer::forScreen(clampedInt(size.width), clampedInt(size.height));
    if (!r) return false;
    if (d.isTransitioning()) {
        // A fade: the outgoing scene darkens to black in the first half, the new one comes out of it.
        const float p = d.transitionProgress();
        float black = 1.0f;
        if (p < 0.5f) {
            if (outgoing) r->visit(outgoing);
            black = p * 2.0f;
        } else {
            if (running) r->visit(running);
            black = (1.0f - p) * 2.0f;
        }
        const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(black, 0.0f, 1.0f) * 255.0f));
        r->fillRect(Rect(0, 0, float(r->width()), float(r->height())), AffineTransform(), Color4B(0, 0, 0, a));
    } else {
        r->visit(running);
    }
    r->takePicture(out);
    return true;
}

namespace {

// Encodes with `encode` and writes the bytes through a temporary file renamed into place.
template <class Encode>
bool writeEncoded(const std::string& nameOrPath, Encode&& encode) {
    if (nameOrPath.empty()) return false;
    std::string path = nameOrPath;
    if (!FileUtils::isAbsolute(path)) {
        if (!engineRunning()) {
            log("cannot save %s: no writable folder without the engine", nameOrPath.c_str());
            return false;
        }
        path = files().writablePath() + nameOrPath;
    }
    std::vector<std::uint8_t> bytes;
    if (!encode(bytes)) {
        log("cannot encode picture %s", path.c_str());
        return false;
    }
    if (engineRunning()) return files().writeAtomic(path, bytes);
    return FileUtils(std::string(), std::string()).writeAtomic(path, bytes);
}

// No alpha in a JPEG: a straight pixel (Image bytes read as a word) as it shows laid onto black.
inline std::uint32_t ontoBlack(std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    return 0xFF000000u | (div255(((s >> 16) & 0xFF) * a) << 16) | (div255(((s >> 8) & 0xFF) * a) << 8) |
           div255((s & 0xFF) * a);
}

// A picture-sized scratch buffer from the spare pixels, given back when done.
struct Scratch {
    explicit Scratch(std::size_t count) : words(sparePixels().take(count, 0)) {}
    ~Scratch() { sparePixels().give(std::move(words)); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::uint8_t* bytes() const { return reinterpret_cast<const std::uint8_t*>(words.data()); }
    std::vector<std::uint32_t> words;
};

}  // namespace

bool saveImageFile(const Image& picture, const std::string& nameOrPath, ImageFormat format) {
    return writeEncoded(nameOrPath, [&](std::vector<std::uint8_t>& bytes) {
        if (format == ImageFormat::Png) return encodePng(picture, bytes, kPngLevel);
        bool opaque = true;
        for (std::size_t i = 3; i < picture.rgba.size() && opaque; i += 4) opaque = picture.rgba[i] == 255;
        if (opaque) return encodeJpeg(picture, bytes, kJpegQuality);
        Image flat = picture;
        for (std::size_t i = 0; i + 3 < flat.rgba.size(); i += 4)
            storeWord(&flat.rgba[i], ontoBlack(loadWord(&flat.rgba[i])));
        return encodeJpeg(flat, bytes, kJpegQuality);
    });
}

TexturePtr createTargetTexture(int width, int height) {
    if (!drawableSize(width, height)) return nullptr;
    auto surface = std::make_shared<Surface>(width, height, 0u);
    if (!surface->image) return nullptr;
    return Texture::forTarget(width, height, std::move(surface), readTargetPixels);
}

Image targetPicture(Texture& target) {
    Image upright;
    std::shared_ptr<Surface> surface = drawnSurfaceOf(target);
    if (!surface) return upright;
    const Image* straight = target.straightCopy();
    upright.width = surface->width;
    upright.height = surface->height;
    upright.rgba.resize(surface->pixels.size() * 4);
    const std::size_t stride = std::size_t(surface->width) * 4;
    for (int y = 0; y < surface->height; ++y) {
        const int from = surface->height - 1 - y;  // stored bottom first
        std::uint8_t* dst = upright.rgba.data() + std::size_t(y) * stride;
        if (straight) {
            std::memcpy(dst, straight->rgba.data() + std::size_t(from) * stride, stride);
            continue;
        }
        for (const std::uint32_t* px = surface->row(from), *end = px + surface->width; px != end; ++px, dst += 4)
            storeWord(dst, swapRedBlue(unpremultiply(*px)));
    }
    return upright;
}

namespace {

// The JPEG of a target, rows top first (its last rows first). The surface's premultiplied words
// are the encoder's rows as they lie: their colour is the picture's laid onto black, and the
// encoder does not read the alpha byte. Its deferred draws are drawn a band of rows at a time
// on this thread, each band encoded right after, while its rows are still in this core's
// cache: handing drawn rows to an encoder on another core cost more CPU time than drawing them
// here.
bool encodeTargetJpeg(Surface& surface, std::vector<std::uint8_t>& bytes) {
    const int width = surface.width, height = surface.height;
    JpegWriter writer(width, height, ByteOrder::Bgra, kJpegQuality);
    std::vector<const std::uint8_t*> rows(kBandRows);
    if (!surface.deferred.empty()) surface.changing();
    bool ok = true;
    for (int top = height; top > 0; top -= kBandRows) {  // surface rows [bottom, top), top row first
        const int bottom = std::max(0, top - kBandRows);
        if (!surface.deferred.empty()) drawDeferredRows(surface, bottom, top);
        if (!ok) continue;  // every band drawn, even when the encoding failed
        for (int y = top - 1; y >= bottom; --y)
            rows[std::size_t(top - 1 - y)] = reinterpret_cast<const std::uint8_t*>(surface.row(y));
        ok = writer.write(rows.data(), top - bottom);
    }
    ok = ok && writer.finish(bytes);
    forgetDeferred(surface);
    return ok;
}

}  // namespace

bool saveTargetFile(Texture& target, const std::string& nameOrPath, ImageFormat format) {
    if (format == ImageFormat::Jpeg) {
        std::shared_ptr<Surface> surface = surfaceOf(target);  // drawn while encoded
        return writeEncoded(nameOrPath, [&](std::vector<std::uint8_t>& bytes) {
            return surface && encodeTargetJpeg(*surface, bytes);
        });
    }
    std::shared_ptr<Surface> surface = drawnSurfaceOf(target);
    const Image* straight = target.straightCopy();
    return writeEncoded(nameOrPath, [&](std::vector<std::uint8_t>& bytes) {
        if (!surface) return false;
        const std::size_t count = surface->pixels.size();
        const std::size_t stride = std::size_t(surface->width) * 4;
        // Rows bottom first, as the target stores them.
        auto rows = [&](const std::uint8_t* first) { return PixelRows{surface->width, surface->height, first, stride, true}; };
        if (straight) return encodePng(rows(straight->rgba.data()), bytes, kPngLevel);
        Scratch rgba(count);
        for (std::size_t i = 0; i < count; ++i) rgba.words[i] = swapRedBlue(unpremultiply(surface->pixels[i]));
        return encodePng(rows(rgba.bytes()), bytes, kPngLevel);
    });
}

bool saveRunningSceneShot(const std::string& nameOrPath) {
    Image picture;
    if (!renderRunningScene(picture)) {
        log("cannot draw the running scene for %s", nameOrPath.c_str());
        return false;
    }
    return saveImageFile(picture, nameOrPath, ImageFormat::Png);
}

}  // namespace engine
