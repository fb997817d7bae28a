/*
 * Checks the image codec: encoding to PNG and JPEG, decoding either back to RGBA, the size limits,
 * and how damaged input fails. Helpers build images with known pixels and craft unusual or broken
 * files, by patching bytes of a good one or by calling libpng and libjpeg-turbo directly, so that
 * the codec is not judged against itself alone. Images are tightly packed, four bytes a pixel with
 * the top row first, and the pixel helpers count on that without checking bounds. The memory test
 * reads a figure of the whole process, so it compares two readings and not absolute values.
 */
#include "engine/image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::Image;

// Gives transparent black. The buffer has exactly width * height * 4 bytes, the relation the
// encoders insist on.
Image makeImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    return image;
}

// With a width of 8, pixel (1, 2) starts at byte (2 * 8 + 1) * 4 = 68. Coordinates are not
// checked; the caller keeps them inside the image.
void setPixel(Image& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// Points into the image's own buffer, so it is good only until that buffer is resized or
// destroyed.
const std::uint8_t* pixel(const Image& image, int x, int y) {
    return &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
}

// Every channel varies, alpha runs through 0 (with colour behind it), 1, half and full.
Image patternImage(int width, int height) {
    Image image = makeImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Index (x + 3 * y) % 5 starts each row at another alpha: pixel (0, 0) gets 0 and (0,
            // 1) gets 254. Colour behind alpha 0 shows up a codec that premultiplies or clears
            // hidden pixels.
            static const std::uint8_t alphas[] = {0, 1, 128, 254, 255};
            // The casts wrap modulo 256: x = 40 in row 0 gives 280, stored as 24.
            setPixel(image, x, y, std::uint8_t(x * 7 + y), std::uint8_t(y * 11), std::uint8_t(x ^ y),
                     alphas[(x + 3 * y) % 5]);
        }
    }
    return image;
}

// Top half red, bottom half blue, opaque.
Image redOverBlue(int width, int height) {
    Image image = makeImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With an odd height the middle row is blue. The image differs from its own flip, and
            // it also changes when red and blue are swapped, so either mistake shows.
            if (y < height / 2) setPixel(image, x, y, 255, 0, 0, 255);
            else setPixel(image, x, y, 0, 0, 255, 255);
        }
    }
    return image;
}

// A failed encode is recorded as a test failure, but the function still returns, with whatever the
// encoder left in the buffer.
std::vector<std::uint8_t> encodedPng(const Image& image) {
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(engine::encodePng(image, png));
    return png;
}

std::vector<std::uint8_t> encodedJpeg(const Image& image) {
    std::vector<std::uint8_t> jpeg;
    EXPECT_TRUE(engine::encodeJpeg(image, jpeg));
    return jpeg;
}

// PNG stores numbers with the most significant byte first: 8193 becomes 00 00 20 01. Bytes are
// overwritten in place, so `at + 3` must lie inside the vector.
void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = std::uint8_t(value >> 24);
    bytes[at + 1] = std::uint8_t(value >> 16);
    bytes[at + 2] = std::uint8_t(value >> 8);
    bytes[at + 3] = std::uint8_t(value);
}

// The CRC-32 that PNG chunks carry.
std::uint32_t crc32Of(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Genuine files one pixel wider than the limit, made with the libraries directly (our encoders
// refuse such sizes): a decoder without the limit would read them.
std::vector<std::uint8_t> pngTooWide() {
    // 8193 is one more than the 8192 allowed on a side; a single row keeps the file small.
    const Image wide = makeImage(8193, 1);
    png_image writer;
    // libpng's simplified API wants the structure zeroed and the version set before use.
    std::memset(&writer, 0, sizeof writer);
    writer.version = PNG_IMAGE_VERSION;
    writer.width = 8193;
    writer.height = 1;
    writer.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer given, this call only works out the size needed; the second call writes the
    // file into a buffer of that size.
    png_image_write_to_memory(&writer, nullptr, &size, 0, wide.rgba.data(), 0, nullptr);
    std::vector<std::uint8_t> png(size);
    EXPECT_TRUE(png_image_write_to_memory(&writer, png.data(), &size, 0, wide.rgba.data(), 0, nullptr));
    return png;
}

std::vector<std::uint8_t> jpegTooWide() {
    const Image wide = makeImage(8193, 8);
    tjhandle tj = tjInitCompress();
    // A null pointer makes TurboJPEG allocate the output itself, so it has to be released with
    // tjFree, after the bytes have been copied.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The 0 after the width is the pitch and stands for tightly packed rows.
    EXPECT_EQ(tjCompress2(tj, wide.rgba.data(), 8193, 0, 8, TJPF_RGBA, &jpeg, &size, TJSAMP_420, 80, 0), 0);
    std::vector<std::uint8_t> bytes(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(tj);
    return bytes;
}

// Takes a copy, so the caller's good file stays whole for the other cases.
std::vector<std::uint8_t> firstHalf(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// An Adam7-interlaced RGBA PNG, written with libpng's full API (our encoder writes none).
std::vector<std::uint8_t> interlacedPng(const Image& image) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng keeps the pointer to `out` and hands it back through png_get_io_ptr, which is how a
    // lambda without captures reaches the vector.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, png_size_t length) {
            auto* sink = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            // Appends, since libpng delivers the file in many small pieces.
            sink->insert(sink->end(), bytes, bytes + length);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_bytep> rows(std::size_t(image.height));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        // libpng's row type is not const, hence the cast. The pointers refer to the caller's
        // image, so no pixels are copied.
        rows[y] = const_cast<png_bytep>(image.rgba.data() + y * std::size_t(image.width) * 4);
    }
    // Interlacing goes over the image seven times, so every row has to stay in place until this
    // returns; handing over each row once would not do.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A PNG whose header claims another size (with a correct checksum, so only the size itself
// can make it fail).
std::vector<std::uint8_t> claiming(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    // The 8-byte signature, 4 bytes of chunk length and 4 of chunk type put the width at 16 and
    // the height at 20. The 13 bytes of header data end at 29, where the checksum starts.
    putBigEndian32(png, 16, width);
    putBigEndian32(png, 20, height);
    // Must come after both patches, because the checksum covers them: 4 type bytes and 13 data
    // bytes, 17 from offset 12.
    putBigEndian32(png, 29, crc32Of(png.data() + 12, 17));
    return png;
}

// A JPEG whose frame header claims another size.
std::vector<std::uint8_t> jpegClaiming(std::vector<std::uint8_t> jpeg, std::uint16_t width, std::uint16_t height) {
    // Starts behind the two-byte start marker. The bound keeps the last byte patched, i + 8,
    // inside the file.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // After the marker come two length bytes and one for the precision, so the height is
            // at i + 5 and the width at i + 7. JPEG puts the height first, the other way round
            // from PNG.
            jpeg[i + 5] = std::uint8_t(height >> 8);
            jpeg[i + 6] = std::uint8_t(height);
            jpeg[i + 7] = std::uint8_t(width >> 8);
            jpeg[i + 8] = std::uint8_t(width);
            return jpeg;
        }
    }
    // The unchanged file is returned after the failure is noted, so the calling test goes on with
    // its true size.
    ADD_FAILURE() << "no baseline frame header";
    return jpeg;
}

// The process's peak resident memory so far, in MiB.
long peakMebibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this figure in KiB. It is a high-water mark that does not fall when memory is
    // freed, so only growth past an earlier peak can be seen.
    return usage.ru_maxrss / 1024;
}

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndAlphaExactly) {
    const Image original = patternImage(37, 23);
    // Level 0 stores without compressing and 9 compresses hardest; the level may change the file
    // but not one pixel.
    for (int level : {0, 1, 9}) {
        SCOPED_TRACE("zlib level " + std::to_string(level));
        std::vector<std::uint8_t> png;
        ASSERT_TRUE(engine::encodePng(original, png, level));
        Image decoded;
        ASSERT_TRUE(engine::decodeImage(png, decoded));
        EXPECT_EQ(decoded.width, 37);
        EXPECT_EQ(decoded.height, 23);
        EXPECT_EQ(decoded.rgba, original.rgba);
    }
}

// Checked against libpng's own simplified reader and writer, so that a flip made both in our
// encoder and in our decoder would still show.
TEST(ImageCodec, PngRowsAreTopFirstBothWays) {
    const Image image = redOverBlue(8, 6);

    png_image reader;
    std::memset(&reader, 0, sizeof reader);
    reader.version = PNG_IMAGE_VERSION;
    const std::vector<std::uint8_t> ours = encodedPng(image);
    ASSERT_TRUE(png_image_begin_read_from_memory(&reader, ours.data(), ours.size()));
    // Set after the header is read, since that step fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 8 x 6 RGBA pixels make 192 bytes.
    reader.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(reader));
    ASSERT_TRUE(png_image_finish_read(&reader, nullptr, pixels.data(), 0, nullptr));
    // A stride of 0 means packed rows from the top down, so this equality fails if our encoder
    // writes the rows upside down.
    EXPECT_EQ(pixels, image.rgba);

    png_image writer;
    std::memset(&writer, 0, sizeof writer);
    writer.version = PNG_IMAGE_VERSION;
    writer.width = 8;
    writer.height = 6;
    writer.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&writer, nullptr, &size, 0, image.rgba.data(), 0, nullptr));
    std::vector<std::uint8_t> theirs(size);
    ASSERT_TRUE(png_image_write_to_memory(&writer, theirs.data(), &size, 0, image.rgba.data(), 0, nullptr));
    Image decoded;
    ASSERT_TRUE(engine::decodeImage(theirs, decoded));
    // The other direction: a file made by libpng alone has to decode with the same row on top.
    EXPECT_EQ(decoded.rgba, image.rgba);
}

TEST(ImageCodec, JpegRoundTripOfFlatColourKeepsSizeAndColour) {
    // Odd sizes exercise the partial blocks of 4:2:0 subsampling.
    for (const auto& size : std::vector<std::pair<int, int>>{{64, 48}, {33, 17}, {1, 1}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        Image flat = makeImage(size.first, size.second);
        for (int y = 0; y < size.second; ++y) {
            for (int x = 0; x < size.first; ++x) setPixel(flat, x, y, 200, 120, 40, 17);  // alpha dropped
        }
        Image decoded;
        ASSERT_TRUE(engine::decodeImage(encodedJpeg(flat), decoded));
        ASSERT_EQ(decoded.width, size.first);
        ASSERT_EQ(decoded.height, size.second);
        for (int y = 0; y < size.second; ++y) {
            for (int x = 0; x < size.first; ++x) {
                const std::uint8_t* p = pixel(decoded, x, y);
                // One flat colour leaves only rounding in the colour conversion and the
                // quantisation, so a tolerance of 3 is enough.
                ASSERT_NEAR(p[0], 200, 3);
                ASSERT_NEAR(p[1], 120, 3);
                ASSERT_NEAR(p[2], 40, 3);
                // JPEG has no alpha: the 17 put in is lost and the decoder fills in full opacity.
                ASSERT_EQ(p[3], 255);
            }
        }
    }
}

TEST(ImageCodec, JpegKeepsTheTopRowOnTop) {
    Image decoded;
    ASSERT_TRUE(engine::decodeImage(encodedJpeg(redOverBlue(32, 32)), decoded));
    // Rows 2 and 29 lie well away from the edge at row 16, where chroma upsampling may blend the
    // two colours. The wide thresholds test which colour it is, not its exact value.
    const std::uint8_t* top = pixel(decoded, 16, 2);
    const std::uint8_t* bottom = pixel(decoded, 16, 29);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);
    EXPECT_LT(bottom[0], 60);
    EXPECT_GT(bottom[2], 200);
}

// Every channel of every pixel from a simple random source: colours all over the cube.
Image noiseImage(int width, int height) {
    Image image = makeImage(width, height);
    // A fixed seed gives the same bytes on every run, so a mismatch can be reproduced.
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : image.rgba) {
        // Unsigned arithmetic wraps modulo 2^32 by definition. The next line takes high bits
        // because the low bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        byte = std::uint8_t(state >> 23);
    }
    return image;
}

// The engine's JPEG is libjpeg-turbo's one-call compressor's, byte for byte (files saved
// before stay the same), whether the rows come all at once, bottom first or a few at a time.
TEST(ImageCodec, JpegBytesAreTurboJpegsWhicheverWayTheRowsCome) {
    // The sizes cover whole units, partial units and a single pixel; the qualities cover the
    // default path, a lower one and the range above 95.
    const struct {
        const char* name;
        Image image;
        int quality;
    } cases[] = {
        {"pattern 1024 x 768", patternImage(1024, 768), 90},
        {"noise 1024 x 768", noiseImage(1024, 768), 90},
        {"pattern, partial blocks", patternImage(37, 23), 90},
        {"one pixel", patternImage(1, 1), 90},
        {"flat halves, other quality", redOverBlue(64, 48), 75},
        {"accurate DCT above 95", patternImage(40, 40), 97},
    };
    tjhandle tj = tjInitCompress();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Image& image = c.image;
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        ASSERT_EQ(tjCompress2(tj, image.rgba.data(), image.width, 0, image.height, TJPF_RGBA, &jpeg, &size,
                              TJSAMP_420, c.quality, 0), 0);
        // The reference file is copied out so that TurboJPEG's buffer can be freed at once, before
        // a later assertion may leave the test.
        const std::vector<std::uint8_t> expected(jpeg, jpeg + size);
        tjFree(jpeg);

        std::vector<std::uint8_t> whole;
        ASSERT_TRUE(engine::encodeJpeg(image, whole, c.quality));
        // Compared inside EXPECT_TRUE, so a mismatch reports a plain false and does not print two
        // large vectors.
        EXPECT_TRUE(whole == expected);

        // Bottom first with the channels in the other order.
        Image flipped = image;
        const std::size_t stride = std::size_t(image.width) * 4;
        for (int y = 0; y < image.height; ++y) {
            // Row 0 goes to the last place: with 48 rows, row 0 lands in row 47 and row 47 in row
            // 0.
            std::uint8_t* row = flipped.rgba.data() + std::size_t(image.height - 1 - y) * stride;
            std::memcpy(row, image.rgba.data() + std::size_t(y) * stride, stride);
            // Swapping bytes 0 and 2 of each pixel turns RGBA into BGRA; green and alpha stay
            // where they are.
            for (std::size_t x = 0; x < stride; x += 4) std::swap(row[x], row[x + 2]);
        }
        std::vector<std::uint8_t> bottomUp;
        // The final `true` says that the rows are stored bottom first. The encoder has to undo
        // both changes to reach the same bytes.
        ASSERT_TRUE(engine::encodeJpeg(engine::PixelRows{image.width, image.height, flipped.rgba.data(), stride, true},
                                       engine::ByteOrder::Bgra, bottomUp, c.quality));
        EXPECT_TRUE(bottomUp == expected);

        {
            std::vector<std::uint8_t> inSteps;
            engine::JpegWriter writer(image.width, image.height, engine::ByteOrder::Rgba, c.quality);
            // Five rows do not line up with JPEG's blocks of 8 or 16 rows, so the writer has to
            // carry rows over between calls. The last batch is shorter: 768 rows end with 3.
            for (int y = 0; y < image.height; y += 5) {
                std::vector<const std::uint8_t*> rows;
                for (int r = y; r < std::min(y + 5, image.height); ++r)
                    rows.push_back(image.rgba.data() + std::size_t(r) * stride);
                ASSERT_TRUE(writer.write(rows.data(), int(rows.size())));
            }
            ASSERT_TRUE(writer.finish(inSteps));
            EXPECT_TRUE(inSteps == expected);
        }
    }
    tjDestroy(tj);

    // A writer that misses rows or gets too many makes no file.
    const Image image = patternImage(8, 8);
    const std::uint8_t* rows[9];
    // 32 bytes are one row of 8 pixels; the ninth entry wraps round to row 0.
    for (int y = 0; y < 9; ++y) rows[y] = image.rgba.data() + std::size_t(y % 8) * 32;
    // Not empty at first, so the check below shows that a failed finish clears the output.
    std::vector<std::uint8_t> out{1};
    {
        engine::JpegWriter shortOne(8, 8, engine::ByteOrder::Rgba);
        ASSERT_TRUE(shortOne.write(rows, 7));
        // 7 of 8 rows were written, so there is no complete picture to finish.
        EXPECT_FALSE(shortOne.finish(out));
        EXPECT_TRUE(out.empty());
    }
    engine::JpegWriter longOne(8, 8, engine::ByteOrder::Rgba);
    ASSERT_TRUE(longOne.write(rows, 8));
    EXPECT_FALSE(longOne.write(rows, 1));
    // The refused ninth row spoils the writer for good: finish fails although the first eight rows
    // were complete.
    EXPECT_FALSE(longOne.finish(out));
}

TEST(ImageCodec, InterlacedPngDecodesToTheSamePixels) {
    // Neither side is a multiple of 8, the size of Adam7's pattern, so the passes end in partial
    // groups. The decoder must merge all seven to give the original pixels.
    const Image original = patternImage(29, 19);
    Image decoded;
    ASSERT_TRUE(engine::decodeImage(interlacedPng(original), decoded));
    EXPECT_EQ(decoded.width, 29);
    EXPECT_EQ(decoded.height, 19);
    EXPECT_EQ(decoded.rgba, original.rgba);
}

// Network pictures get limits of their own: a poster-sized picture passes, one over four
// megapixels (or over 4096 on a side) is refused, header and pixels alike.
TEST(ImageCodec, WebPicturesAreHeldToTheirOwnLimits) {
    // 2049 x 2049 is 4,198,401 pixels, just over the area limit with both sides well below 4096.
    // The 4097 x 2 picture is tiny in area and fails on its width alone.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool web;
    } cases[] = {
        {"PNG poster 1920 x 1080", encodedPng(makeImage(1920, 1080)), true},
        {"JPEG poster 1920 x 1080", encodedJpeg(makeImage(1920, 1080)), true},
        {"PNG of 2049 x 2049", encodedPng(makeImage(2049, 2049)), false},
        {"JPEG of 2049 x 2049", encodedJpeg(makeImage(2049, 2049)), false},
        {"PNG 4097 wide", encodedPng(makeImage(4097, 2)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image decoded;
        int width = 0, height = 0;
        // The default limits accept every one of these files, so a refusal below comes from the
        // web limits and not from a bad file.
        EXPECT_TRUE(engine::decodeImage(c.bytes, decoded));
        EXPECT_EQ(engine::decodeImage(c.bytes, decoded, engine::kWebPictureLimits), c.web);
        // The header check has to agree with the decoder, so that a caller who asks for the size
        // first is not told yes and then refused.
        EXPECT_EQ(engine::readImageSize(c.bytes.data(), c.bytes.size(), width, height, engine::kWebPictureLimits),
                  c.web);
    }
}

// Checksums guard what comes from outside and what the game wrote itself; a packaged picture
// is vouched for by its package and decodes without them, to the same pixels.
TEST(ImageCodec, ChecksumsAreVerifiedExceptForPackagedPictures) {
    const Image original = patternImage(31, 17);
    const std::vector<std::uint8_t> png = encodedPng(original);
    // The -1 leaves out the zero byte that ends the literal, which is not part of the chunk type
    // in the file.
    const auto idat = std::search(png.begin(), png.end(), std::begin("IDAT"), std::end("IDAT") - 1) - png.begin();
    ASSERT_LT(std::size_t(idat), png.size());
    // The chunk's length sits in the four bytes before its type, most significant first. Widening
    // before the shift keeps a high byte from overflowing int.
    const std::size_t length = std::size_t(png[std::size_t(idat) - 4]) << 24 | std::size_t(png[std::size_t(idat) - 3]) << 16 |
                               std::size_t(png[std::size_t(idat) - 2]) << 8 | png[std::size_t(idat) - 1];
    std::vector<std::uint8_t> badChunkSum = png;
    // The data starts 4 bytes after the type's first byte and runs for `length` bytes; the
    // checksum follows directly.
    badChunkSum[std::size_t(idat) + 4 + length] ^= 0x55;  // the chunk's CRC
    std::vector<std::uint8_t> badZlibSum = png;
    // The chunk's checksum covers this byte too, so this file has both sums wrong, while the one
    // above has only the chunk's.
    badZlibSum[std::size_t(idat) + 4 + length - 1] ^= 0x55;  // the last byte of the stream's Adler-32
    for (const auto* bytes : {&badChunkSum, &badZlibSum}) {
        Image decoded;
        EXPECT_FALSE(engine::decodeImage(*bytes, decoded));
        EXPECT_FALSE(engine::decodeImage(*bytes, decoded, engine::kWebPictureLimits));
        // The compressed data itself is intact in both files, so with the sums ignored the pixels
        // must come out unchanged.
        ASSERT_TRUE(engine::decodeImage(*bytes, decoded, engine::kPackagedPictureLimits));
        EXPECT_EQ(decoded.rgba, original.rgba);
    }
}

// A tiny file whose header claims 8192 x 8192 (256 MB of pixels, within the limits of packaged
// pictures) fails after the few rows its data holds, having taken memory for those rows only.
TEST(ImageCodec, AHeaderThatLiesAboutTheSizeCostsOnlyTheRowsThatCame) {
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"PNG", claiming(encodedPng(patternImage(4, 4)), 8192, 8192)},
        {"interlaced PNG", claiming(interlacedPng(patternImage(4, 4)), 8192, 8192)},
        {"JPEG", jpegClaiming(encodedJpeg(redOverBlue(16, 16)), 8192, 8192)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int width = 0, height = 0;
        // The header alone is accepted under the default limits, so the failure below has to come
        // from the missing rows and not from a size check.
        ASSERT_TRUE(engine::readImageSize(c.bytes.data(), c.bytes.size(), width, height));
        ASSERT_EQ(width, 8192);
        // Read after the files were built, so their memory is not counted.
        const long before = peakMebibytes();
        Image decoded;
        EXPECT_FALSE(engine::decodeImage(c.bytes, decoded));
        // Allocating the claimed size and filling it would add 256 MiB. A row of 8192 pixels takes
        // 32 KiB, so the bound leaves ample room for the few rows that came.
        EXPECT_LT(peakMebibytes() - before, 32);
    }
}

TEST(ImageCodec, BadDataFailsAndLeavesTheOutputEmpty) {
    const std::vector<std::uint8_t> png = encodedPng(patternImage(40, 40));
    const std::vector<std::uint8_t> jpeg = encodedJpeg(redOverBlue(40, 40));
    std::vector<std::uint8_t> badCrc = png;
    // The signature takes 8 bytes and the header chunk 25, so the next chunk starts at 33 and its
    // data, after length and type, at 41; byte 45 lies just inside.
    badCrc[45] ^= 0x55;  // inside the data of the first image data chunk
    // Ranges from no bytes at all to well-formed files past a limit. They fail at different
    // stages, some before a row is decoded and some after, and must leave the same result behind.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"no bytes", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"PNG signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"truncated PNG", firstHalf(png)},
        {"PNG with a damaged chunk", badCrc},
        {"PNG wider than 8192", pngTooWide()},
        {"PNG of more than 64 Mpixel", claiming(encodedPng(patternImage(4, 4)), 8000, 8200)},
        {"JPEG start marker only", {0xFF, 0xD8, 0xFF}},
        {"truncated JPEG", firstHalf(jpeg)},
        {"JPEG wider than 8192", jpegTooWide()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image out = patternImage(3, 3);  // whatever was there before must go
        EXPECT_FALSE(engine::decodeImage(c.bytes, out));
        EXPECT_TRUE(out.empty());
        // Checked besides empty(), so that neither an old size nor leftover pixels can stay
        // behind.
        EXPECT_TRUE(out.rgba.empty());
    }
}

TEST(ImageCodec, EncodersRefuseImagesWhosePixelsDoNotMatchTheirSize) {
    Image broken = makeImage(4, 4);
    // 4 x 4 pixels need 64 bytes and only 10 are there; an encoder that trusted the size would
    // read past the end.
    broken.rgba.resize(10);
    // In order: no pixels at all, too few for the size, and a consistent image wider than 8192.
    const Image cases[] = {Image(), broken, makeImage(9000, 1)};
    for (const Image& image : cases) {
        std::vector<std::uint8_t> out = {1, 2, 3};
        EXPECT_FALSE(engine::encodePng(image, out));
        EXPECT_TRUE(out.empty());
        // Filled again because encodePng has just cleared it; otherwise the JPEG check would pass
        // without encodeJpeg doing anything.
        out = {1, 2, 3};
        EXPECT_FALSE(engine::encodeJpeg(image, out));
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
