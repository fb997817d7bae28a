/*
 * Encodes four-byte pixels into PNG through libpng and into JPEG through libjpeg, with the result
 * in a byte vector. The Image overloads check the picture and view it as PixelRows; the PixelRows
 * overloads build a table of row pointers, top row first, for the library. JPEG rows pass through
 * a JpegWriter, which borrows its thread's State: open() starts the picture, write() feeds rows
 * and finish() copies the file out. Library errors arrive as longjmp and leave here as false.
 */
#include "engine/image.h"

#include <png.h>
#include <stdio.h>  // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>

namespace engine {
namespace {

// The two default limits meet exactly: 8192 x 8192 is 67108864 pixels, just the allowed 64 Mi,
// while 8193 x 1 fails on its side.
bool sizeAcceptable(std::uint64_t width, std::uint64_t height) { return kDefaultImageLimits.allows(width, height); }

// The buffer size must match exactly, 16 bytes for a 2 x 2 picture, because the encoders then read
// it through bare pointers.
bool validImage(const Image& image) {
    return !image.empty() && sizeAcceptable(std::uint64_t(image.width), std::uint64_t(image.height)) &&
           image.rgba.size() == std::size_t(image.width) * std::size_t(image.height) * 4;
}

// Stride may exceed width * 4 for padded rows, but not fall below it. The length of the memory
// behind `first` can't be checked here, so the caller answers for `height` full rows.
bool validRows(const PixelRows& rows) {
    return rows.first && rows.width > 0 && rows.height > 0 &&
           sizeAcceptable(std::uint64_t(rows.width), std::uint64_t(rows.height)) &&
           rows.stride >= std::size_t(rows.width) * 4;
}

// Borrows the pixels: the view is good only while the image lives and its vector is not resized.
PixelRows rowsOf(const Image& image) {
    return {image.width, image.height, image.rgba.data(), std::size_t(image.width) * 4, false};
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

// libpng requires that its error handler never returns, so this jumps to the setjmp in
// writePngRows().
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
    // Every libpng error from here on resumes at this line with a nonzero value. It has to be set
    // before the first call that can fail, and `png` and `info` don't change after it, so both are
    // still valid for the cleanup.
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
        // Turns bottom-first memory over without copying: with 3 rows, y = 0 takes stored row 2
        // and y = 2 takes row 0.
        const std::size_t stored = image.bottomFirst ? rows.size() - 1 - y : y;
        // libpng only reads the rows; its API is not const-correct.
        rows[y] = const_cast<png_bytep>(image.first + stored * image.stride);
    }
    // Collected apart from `out`, so a failure halfway leaves `out` empty rather than holding part
    // of a file.
    std::vector<std::uint8_t> encoded;
    PngWriteState state{&encoded};
    if (!writePngRows(image, rows.data(), std::clamp(compressionLevel, 0, 9), &state)) return false;
    out = std::move(encoded);
    return true;
}

// One compressor and one output buffer of the largest file so far, per thread: a photo then
// costs its encoding, not a fresh compressor and fresh pages. The settings are those of
// libjpeg-turbo's own one-call compressor at 4:2:0, so the bytes are the same as its.
struct JpegWriter::State {
    // `manager` must stay the first member: fail() casts libjpeg's pointer to it back to the whole
    // struct. Destination relies on the same layout in of().
    struct Errors {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };
    struct Destination {
        jpeg_destination_mgr manager;
        State* state;
    };
    jpeg_compress_struct jpeg{};
    Errors errors{};
    Destination destination{};
    std::vector<std::uint8_t> buffer;
    std::size_t used = 0;
    bool made = false;
    // Set while a JpegWriter holds this state, so a second writer on the thread can't disturb its
    // picture.
    bool busy = false;

    State() {
        jpeg.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = fail;
        errors.manager.emit_message = [](j_common_ptr, int) {};
        // jpeg_create_compress() can already fail. Then `made` stays false, open() refuses every
        // writer on this thread and the destructor has nothing to destroy.
        if (setjmp(errors.jump)) return;
        jpeg_create_compress(&jpeg);
        destination.state = this;
        destination.manager.init_destination = [](j_compress_ptr c) { of(c).grow(0); };
        // libjpeg calls this when no room is left, so the whole buffer counts as written, whatever
        // free_in_buffer says. A full 262144-byte buffer becomes 524288 bytes, and writing goes on
        // at offset 262144.
        destination.manager.empty_output_buffer = [](j_compress_ptr c) -> boolean {
            of(c).grow(of(c).buffer.size());
            return TRUE;
        };
        destination.manager.term_destination = [](j_compress_ptr c) {
            of(c).used = of(c).buffer.size() - c->dest->free_in_buffer;
        };
        jpeg.dest = &destination.manager;
        made = true;
    }
    ~State() {
        if (made) jpeg_destroy_compress(&jpeg);
    }
    // A copy would keep `jpeg.err` and `jpeg.dest` pointing into the original object.
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    [[noreturn]] static void fail(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1); }
    static State& of(j_compress_ptr c) { return *reinterpret_cast<Destination*>(c->dest)->state; }

    // Room after the first `kept` bytes (all of the buffer so far is written when it is full).
    void grow(std::size_t kept) {
        constexpr std::size_t kFirst = 256 * 1024;
        // The failure is carried out of the handler in a flag, because a longjmp from inside the
        // catch block would skip the end of the exception's handling.
        bool grown = true;
        try {
            if (kept == 0 && buffer.size() < kFirst) buffer.resize(kFirst);
            else if (kept > 0) buffer.resize(kept * 2);
        } catch (const std::bad_alloc&) {
            grown = false;
        }
        if (!grown) {
            jpeg.err->msg_code = JERR_OUT_OF_MEMORY;
            fail(reinterpret_cast<j_common_ptr>(&jpeg));
        }
        jpeg.dest->next_output_byte = buffer.data() + kept;
        jpeg.dest->free_in_buffer = buffer.size() - kept;
    }

    // The steps below hold no object with a destructor: an error jumps back out of libjpeg.
    bool start(int width, int height, ByteOrder order, int quality) {
        // Each step sets the jump point anew, since it is valid only while the function that
        // called setjmp is still running. Aborting resets the compressor but keeps it usable for
        // the next picture.
        if (setjmp(errors.jump)) {
            jpeg_abort_compress(&jpeg);
            return false;
        }
        jpeg.image_width = JDIMENSION(width);
        jpeg.image_height = JDIMENSION(height);
        jpeg.in_color_space = order == ByteOrder::Rgba ? JCS_EXT_RGBA : JCS_EXT_BGRA;
        jpeg.input_components = 4;
        // The defaults depend on in_color_space, so that is set first. jpeg_set_colorspace() below
        // fills in the component table, so the sampling factors come after it.
        jpeg_set_defaults(&jpeg);
        jpeg_set_quality(&jpeg, quality, TRUE);
        jpeg.dct_method = quality >= 96 ? JDCT_ISLOW : JDCT_FASTEST;
        jpeg_set_colorspace(&jpeg, JCS_YCbCr);
        jpeg.comp_info[0].h_samp_factor = 2;
        jpeg.comp_info[0].v_samp_factor = 2;
        for (int i = 1; i < 3; ++i) jpeg.comp_info[i].h_samp_factor = jpeg.comp_info[i].v_samp_factor = 1;
        jpeg_start_compress(&jpeg, TRUE);
        return true;
    }
    bool write(JSAMPARRAY rows, int count) {
        if (setjmp(errors.jump)) {
            jpeg_abort_compress(&jpeg);
            return false;
        }
        return jpeg_write_scanlines(&jpeg, rows, JDIMENSION(count)) == JDIMENSION(count);
    }
    bool finish() {
        if (setjmp(errors.jump)) {
            jpeg_abort_compress(&jpeg);
            return false;
        }
        jpeg_finish_compress(&jpeg);
        return true;
    }
};

JpegWriter::JpegWriter(int width, int height, ByteOrder order, int quality) : width_(width), height_(height) {
    open(order, quality);
}

void JpegWriter::open(ByteOrder order, int quality) {
    thread_local State state;
    // A refused writer keeps `state_` null and `open_` false, which makes its write() and finish()
    // return false.
    if (!state.made || state.busy || width_ <= 0 || height_ <= 0 ||
        !sizeAcceptable(std::uint64_t(width_), std::uint64_t(height_)))
        return;
    state_ = &state;
    // Claimed before start(), so the destructor gives the state back even when starting fails.
    state_->busy = true;
    open_ = state_->start(width_, height_, order, std::clamp(quality, 1, 100));
}

JpegWriter::~JpegWriter() {
    // A refused writer must not clear `busy`, which may belong to another writer on this thread.
    if (!state_) return;
    if (open_) jpeg_abort_compress(&state_->jpeg);  // not finished
    state_->busy = false;
}

bool JpegWriter::write(const std::uint8_t* const* rows, int count) {
    // next_scanline counts the rows taken so far: with 96 of 100 rows written, a count of 5
    // exceeds the 4 left and ends the picture.
    if (!open_ || count < 0 || JDIMENSION(count) > JDIMENSION(height_) - state_->jpeg.next_scanline) {
        if (open_) jpeg_abort_compress(&state_->jpeg);
        return open_ = false;
    }
    // libjpeg only reads the rows; its API is not const-correct.
    if (count > 0) open_ = state_->write(const_cast<JSAMPARRAY>(reinterpret_cast<const JSAMPLE* const*>(rows)), count);
    return open_;
}

bool JpegWriter::finish(std::vector<std::uint8_t>& out) {
    out.clear();
    // A picture with missing rows is aborted, not padded.
    if (!open_ || state_->jpeg.next_scanline != JDIMENSION(height_)) {
        if (open_) jpeg_abort_compress(&state_->jpeg);
        return open_ = false;
    }
    open_ = false;  // finished or aborted either way
    if (!state_->finish()) return false;
    // Copied rather than moved, so the thread's buffer keeps its memory for the next picture.
    // `used` was set by term_destination during jpeg_finish_compress().
    out.assign(state_->buffer.begin(), state_->buffer.begin() + std::ptrdiff_t(state_->used));
    return !out.empty();
}

bool encodeJpeg(const PixelRows& pixels, ByteOrder order, std::vector<std::uint8_t>& out, int quality) {
    out.clear();
    if (!validRows(pixels)) return false;
    std::vector<const std::uint8_t*> rows(std::size_t(pixels.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        const std::size_t stored = pixels.bottomFirst ? rows.size() - 1 - y : y;
        rows[y] = pixels.first + stored * pixels.stride;
    }
    // Fails if this thread already has a JpegWriter in progress, as both would need the same
    // State.
    JpegWriter writer(pixels.width, pixels.height, order, quality);
    return writer.write(rows.data(), pixels.height) && writer.finish(out);
}

}  // namespace engine
