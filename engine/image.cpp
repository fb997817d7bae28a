#include "engine/image.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace engine {
namespace {

bool sizeAcceptable(std::uint64_t width, std::uint64_t height) { return kDefaultImageLimits.allows(width, height); }

bool validImage(const Image& image) {
    return !image.empty() && sizeAcceptable(std::uint64_t(image.width), std::uint64_t(image.height)) &&
           image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4;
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
bool writePngRows(const Image& image, png_bytep* rows, int level, PngWriteState* state) {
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
    if (!validImage(image)) return false;
    std::vector<png_bytep> rows(std::size_t(image.height));
    const std::size_t stride = std::size_t(image.width) * 4;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // libpng only reads the rows; its API is not const-correct.
        rows[y] = const_cast<png_bytep>(image.rgba.data() + y * stride);
    }
    std::vector<std::uint8_t> encoded;
    PngWriteState state{&encoded};
    if (!writePngRows(image, rows.data(), std::clamp(compressionLevel, 0, 9), &state)) return false;
    out = std::move(encoded);
    return true;
}

bool encodeJpeg(const Image& image, std::vector<std::uint8_t>& out, int quality) {
    out.clear();
    if (!validImage(image)) return false;
    TurboHandle tj(tjInitCompress());
    if (!tj.handle) return false;
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    const int rc = tjCompress2(tj.handle, image.rgba.data(), image.width, 0, image.height,
                               TJPF_RGBA, &jpeg, &jpegSize, TJSAMP_420, std::clamp(quality, 1, 100),
                               0);
    if (rc == 0 && jpeg) out.assign(jpeg, jpeg + jpegSize);
    if (jpeg) tjFree(jpeg);
    return rc == 0 && !out.empty();
}

}  // namespace engine
