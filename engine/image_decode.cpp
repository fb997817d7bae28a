// Decoding PNG (libpng) and JPEG (libjpeg) from memory. Both libraries report errors with
// longjmp, so every function that calls setjmp keeps only trivially destructible locals and
// takes the pixel buffer from its caller: a longjmp skips no destructor.
#include <png.h>
#include <stdio.h>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "engine/image.h"

namespace engine {
namespace {

bool isPng(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= sizeof signature && std::memcmp(data, signature, sizeof signature) == 0;
}

bool isJpeg(const std::uint8_t* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

// The start of row `row` of `stride` bytes, the buffer grown to hold it: capacity doubles but
// never passes the whole picture, so memory follows the rows that really arrive.
std::uint8_t* growToRow(std::vector<std::uint8_t>& pixels, std::size_t row, std::size_t stride, std::size_t whole) {
    const std::size_t needed = (row + 1) * stride;
    if (needed > pixels.capacity()) pixels.reserve(std::min(whole, std::max(needed, pixels.capacity() * 2)));
    pixels.resize(needed);
    return pixels.data() + row * stride;
}

// --- PNG ---

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

[[noreturn]] void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngIgnoreWarning(png_structp, png_const_charp) {}

void pngReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->offset) png_error(png, "data cut short");
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// The bytes of compressed pixel data (all IDAT chunks) in a PNG held whole in memory.
std::uint64_t compressedPixelBytes(const std::uint8_t* data, std::size_t size) {
    std::uint64_t total = 0;
    for (std::size_t at = 8; size - at >= 12;) {
        const std::uint64_t length = bigEndian32(data + at);
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) total += length;
        if (length > size - at - 12) break;
        at += 12 + std::size_t(length);
    }
    return total;
}

// Reads the header (and with `pixels` the rows) of a PNG. libpng's own limits stop a larger
// picture while it reads the header.
bool readPng(PngSource* source, const ImageLimits& limits, int* width, int* height, std::vector<std::uint8_t>* pixels) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngIgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, source, pngReadFromMemory);
    png_set_user_limits(png, limits.maxSide, limits.maxSide);
    if (!limits.verifyChecksums) {
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    bool ok = limits.allows(w, h);
    // The filtered pixel data the file must hold, before any transformation.
    const std::uint64_t rawBytes =
        std::uint64_t(h) * ((std::uint64_t(w) * png_get_bit_depth(png, info) * png_get_channels(png, info) + 7) / 8);
    if (ok && pixels) {
        png_set_expand(png);  // palette and low bit depths to 8 bits, transparency to alpha
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
        const int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);
        const std::size_t stride = std::size_t(w) * 4;
        const std::size_t whole = stride * h;
        ok = png_get_rowbytes(png, info) == stride;
        // The whole buffer is taken at once only when the compressed data could fill it
        // (deflate packs at most 1032 bytes into one); otherwise it grows with the rows.
        const bool couldFill = compressedPixelBytes(source->data, source->size) * 1032 >= rawBytes;
        if (ok && passes > 1) {
            // Interlaced rows come back in several passes over the whole picture, which needs
            // its whole buffer at once.
            ok = couldFill;
            if (ok) {
                pixels->resize(whole);
                for (int pass = 0; pass < passes; ++pass) {
                    for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, pixels->data() + y * stride, nullptr);
                }
            }
        } else if (ok) {
            if (couldFill) pixels->reserve(whole);
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, growToRow(*pixels, y, stride, whole), nullptr);
        }
        if (ok) png_read_end(png, nullptr);
    }
    *width = int(w);
    *height = int(h);
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

// --- JPEG ---

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr jpeg) { std::longjmp(reinterpret_cast<JpegErrors*>(jpeg->err)->jump, 1); }

// A warning is corrupt data (a file cut short gets grey filler otherwise): it fails too.
void jpegMessage(j_common_ptr jpeg, int level) {
    if (level < 0) jpegFail(jpeg);
}

bool readJpeg(const std::uint8_t* data, std::size_t size, const ImageLimits& limits, int* width, int* height,
              std::vector<std::uint8_t>* pixels) {
    if (size > 0xFFFFFFFFul) return false;  // jpeg_mem_src takes an unsigned long size
    jpeg_decompress_struct jpeg;
    JpegErrors errors;
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFail;
    errors.manager.emit_message = jpegMessage;
    jpeg_create_decompress(&jpeg);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    jpeg_mem_src(&jpeg, data, static_cast<unsigned long>(size));
    bool ok = jpeg_read_header(&jpeg, TRUE) == JPEG_HEADER_OK && limits.allows(jpeg.image_width, jpeg.image_height);
    *width = int(jpeg.image_width);
    *height = int(jpeg.image_height);
    if (ok && pixels) {
        jpeg.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&jpeg);
        ok = jpeg.output_width == jpeg.image_width && jpeg.output_height == jpeg.image_height &&
             jpeg.output_components == 4;
        const std::size_t stride = std::size_t(jpeg.output_width) * 4;
        const std::size_t whole = stride * jpeg.output_height;
        while (ok && jpeg.output_scanline < jpeg.output_height) {
            JSAMPROW row = growToRow(*pixels, jpeg.output_scanline, stride, whole);
            ok = jpeg_read_scanlines(&jpeg, &row, 1) == 1;
        }
        if (ok) jpeg_finish_decompress(&jpeg);
    }
    jpeg_destroy_decompress(&jpeg);
    return ok;
}

}  // namespace

bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out, const ImageLimits& limits) {
    Image decoded;
    decoded.rgba.swap(out.rgba);  // a buffer the caller reserved is filled in place
    decoded.rgba.clear();
    out = Image();
    if (!data || size == 0) return false;
    bool ok = false;
    if (isPng(data, size)) {
        PngSource source{data, size, 0};
        ok = readPng(&source, limits, &decoded.width, &decoded.height, &decoded.rgba);
    } else if (isJpeg(data, size)) {
        ok = readJpeg(data, size, limits, &decoded.width, &decoded.height, &decoded.rgba);
    }
    if (ok) out = std::move(decoded);
    return ok;
}

bool decodeImage(const std::vector<std::uint8_t>& data, Image& out, const ImageLimits& limits) {
    return decodeImage(data.data(), data.size(), out, limits);
}

bool readImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height, const ImageLimits& limits) {
    if (!data) return false;
    if (isPng(data, size)) {
        PngSource source{data, size, 0};
        return readPng(&source, limits, &width, &height, nullptr);
    }
    if (isJpeg(data, size)) return readJpeg(data, size, limits, &width, &height, nullptr);
    return false;
}

}  // namespace engine
