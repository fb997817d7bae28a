#include "engine/image.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>

namespace engine {
namespace {

bool sizeAcceptable(std::uint64_t width, std::uint64_t height) { return kDefaultImageLimits.allows(width, height); }

bool validImage(const Image& image) {
    return !image.empty() && sizeAcceptable(std::uint64_t(image.width), std::uint64_t(image.height)) &&
           image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4;
}

bool validRows(const PixelRows& rows) {
    return rows.first && rows.width > 0 && rows.height > 0 &&
           sizeAcceptable(std::uint64_t(rows.width), std::uint64_t(rows.height)) &&
           rows.stride >= std::size_t(rows.width) * 4;
}

PixelRows rowsOf(const Image& image) {
    return {image.width, image.height, image.rgba.data(), std::size_t(image.width) * 4, false};
}

struct TurboHandle {
    explicit TurboHandle(tjhandle h) : handle(h) {}
    ~TurboHandle() {
        if (handle) tjDestroy(handle);
    }
    TurboHandle(const TurboHandle&) = delete;
    TurboHandle& operator=(const TurboHandle&) = delete;
    tjhandle handle;
};

// --- PNG writing with the full libpng API (the simplified one has no zlib level) ---

struct PngWriteState {
    std::vector<std::uint8_t>* out;
};

void pngWrite(png_structp png, png_bytep bytes, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), bytes, bytes + length);
}

void pngFlush(png_structp) {}

[[noreturn]] void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

// Every object with a destructor lives in the caller, so the longjmp skips none of them.
bool writePngRows(const PixelRows& image, png_bytep* rows, int level, PngWriteState* state) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, state, pngWrite, pngFlush);
    png_set_compression_level(png, level);
    // Fast levels skip row filters: quicker to write and to read back.
    if (level <= 1) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool encodePng(const Image& image, std::vector<std::uint8_t>& out, int compressionLevel) {
    out.clear();
    return validImage(image) && encodePng(rowsOf(image), out, compressionLevel);
}

bool encodeJpeg(const Image& image, std::vector<std::uint8_t>& out, int quality) {
    out.clear();
    return validImage(image) && encodeJpeg(rowsOf(image), ByteOrder::Rgba, out, quality);
}

bool encodePng(const PixelRows& image, std::vector<std::uint8_t>& out, int compressionLevel) {
    out.clear();
    if (!validRows(image)) return false;
    std::vector<png_bytep> rows(std::size_t(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::size_t stored = image.bottomFirst ? rows.size() - 1 - y : y;
        // libpng only reads the rows; its API is not const-correct.
        rows[y] = const_cast<png_bytep>(image.first + stored * image.stride);
    }
    std::vector<std::uint8_t> encoded;
    PngWriteState state{&encoded};
    if (!writePngRows(image, rows.data(), std::clamp(compressionLevel, 0, 9), &state)) return false;
    out = std::move(encoded);
    return true;
}

namespace {

// One compressor and one output buffer of the largest size asked for so far, per thread: a
// photo then costs its encoding, not a fresh compressor and megabytes of fresh pages.
struct JpegEncoder {
    TurboHandle tj{tjInitCompress()};
    unsigned char* buffer = nullptr;
    unsigned long capacity = 0;
    JpegEncoder() = default;
    ~JpegEncoder() {
        if (buffer) tjFree(buffer);
    }
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;

    // Room for the largest JPEG of that size; false when there is none.
    bool reserve(int width, int height) {
        const unsigned long needed = tjBufSize(width, height, TJSAMP_420);
        if (needed == static_cast<unsigned long>(-1) || needed > static_cast<unsigned long>(std::numeric_limits<int>::max()))
            return false;
        if (needed <= capacity) return true;
        if (buffer) tjFree(buffer);
        buffer = tjAlloc(static_cast<int>(needed));
        capacity = buffer ? needed : 0;
        return buffer != nullptr;
    }
};

}  // namespace

bool encodeJpeg(const PixelRows& pixels, ByteOrder order, std::vector<std::uint8_t>& out, int quality) {
    out.clear();
    if (!validRows(pixels) || pixels.stride > std::size_t(std::numeric_limits<int>::max())) return false;
    thread_local JpegEncoder encoder;
    if (!encoder.tj.handle || !encoder.reserve(pixels.width, pixels.height)) return false;
    unsigned long jpegSize = encoder.capacity;
    const int format = order == ByteOrder::Rgba ? TJPF_RGBA : TJPF_BGRA;
    const int flags = TJFLAG_NOREALLOC | (pixels.bottomFirst ? TJFLAG_BOTTOMUP : 0);
    if (tjCompress2(encoder.tj.handle, pixels.first, pixels.width, int(pixels.stride), pixels.height, format,
                    &encoder.buffer, &jpegSize, TJSAMP_420, std::clamp(quality, 1, 100), flags) != 0)
        return false;
    out.assign(encoder.buffer, encoder.buffer + jpegSize);
    return !out.empty();
}

}  // namespace engine
