#include "engine/image.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// Pictures beyond these limits are refused before any pixel memory is taken: a few header
// bytes must not be able to ask for gigabytes.
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

bool sizeAcceptable(std::uint64_t width, std::uint64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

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

bool isPng(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof signature && std::memcmp(data, signature, sizeof signature) == 0;
}

bool isJpeg(const std::uint8_t* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The simplified libpng API keeps its own error recovery, so no longjmp crosses our frames.
bool decodePng(const std::uint8_t* data, std::size_t size, Image& out) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        png_image_free(&png);
        return false;
    }
    if (!sizeAcceptable(png.width, png.height)) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // A negative or zero stride would mean bottom-up or packed rows; give top-first RGBA rows.
    const png_int_32 stride = png_int_32(PNG_IMAGE_ROW_STRIDE(png));
    const bool ok = png_image_finish_read(&png, nullptr, pixels.data(), stride, nullptr) != 0;
    const int width = int(png.width);
    const int height = int(png.height);
    png_image_free(&png);
    if (!ok) return false;
    out.width = width;
    out.height = height;
    out.rgba = std::move(pixels);
    return true;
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

bool decodeJpeg(const std::uint8_t* data, std::size_t size, Image& out) {
    if (size > 0xFFFFFFFFul) return false;  // the TurboJPEG API takes an unsigned long size
    TurboHandle tj(tjInitDecompress());
    if (!tj.handle) return false;
    unsigned char* source = const_cast<unsigned char*>(data);
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.handle, source, static_cast<unsigned long>(size), &width, &height,
                            &subsampling, &colorspace) != 0) {
        return false;
    }
    if (width <= 0 || height <= 0 || !sizeAcceptable(std::uint64_t(width), std::uint64_t(height))) {
        return false;
    }
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    // Warnings count as failure too: a cut-short file "succeeds" with grey filler otherwise.
    if (tjDecompress2(tj.handle, source, static_cast<unsigned long>(size), pixels.data(), width, 0,
                      height, TJPF_RGBA, TJFLAG_STOPONWARNING) != 0) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba = std::move(pixels);
    return true;
}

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

bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out) {
    out = Image();
    if (!data || size == 0) return false;
    Image decoded;
    bool ok = false;
    if (isPng(data, size)) {
        ok = decodePng(data, size, decoded);
    } else if (isJpeg(data, size)) {
        ok = decodeJpeg(data, size, decoded);
    }
    if (ok) out = std::move(decoded);
    return ok;
}

bool readImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    if (!data) return false;
    if (isPng(data, size)) {
        png_image png;
        std::memset(&png, 0, sizeof png);
        png.version = PNG_IMAGE_VERSION;
        const bool ok = png_image_begin_read_from_memory(&png, data, size) != 0 &&
                        sizeAcceptable(png.width, png.height);
        width = int(png.width);
        height = int(png.height);
        png_image_free(&png);
        return ok;
    }
    if (isJpeg(data, size) && size <= 0xFFFFFFFFul) {
        TurboHandle tj(tjInitDecompress());
        if (!tj.handle) return false;
        int subsampling = 0, colorspace = 0;
        if (tjDecompressHeader3(tj.handle, const_cast<unsigned char*>(data), static_cast<unsigned long>(size), &width,
                                &height, &subsampling, &colorspace) != 0)
            return false;
        return width > 0 && height > 0 && sizeAcceptable(std::uint64_t(width), std::uint64_t(height));
    }
    return false;
}

bool decodeImage(const std::vector<std::uint8_t>& data, Image& out) {
    return decodeImage(data.data(), data.size(), out);
}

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
