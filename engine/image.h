#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: RGBA8 with straight (not premultiplied) alpha, rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
};

// The largest picture a decoder takes, checked against the picture's header before any pixel
// memory is taken: a few header bytes must not be able to ask for gigabytes.
struct ImageLimits {
    std::uint32_t maxSide;
    std::uint64_t maxPixels;
    // Whether the data's own checksums are verified (zlib's and each PNG chunk's). Pictures that
    // come with the package are vouched for by the package itself.
    bool verifyChecksums = true;
    bool allows(std::uint64_t width, std::uint64_t height) const {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
    }
};
// Packaged pictures and the files the game writes itself.
inline constexpr ImageLimits kDefaultImageLimits{8192, 64ull * 1024 * 1024};
// Pictures inside the package: decoded every time a scene needs them again after a purge.
inline constexpr ImageLimits kPackagedPictureLimits{8192, 64ull * 1024 * 1024, false};
// Pictures from the network (posters, icons): a few megapixels at most.
inline constexpr ImageLimits kWebPictureLimits{4096, 4ull * 1024 * 1024};

// Decodes PNG or JPEG, the format sniffed from the data. False (and `out` left empty) on failure,
// a picture beyond `limits` included. Pixel memory grows with the rows that decode, so data cut
// short or lying about its size costs no more than what it holds; room already reserved in
// `out.rgba` is used first.
bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out,
                 const ImageLimits& limits = kDefaultImageLimits);
bool decodeImage(const std::vector<std::uint8_t>& data, Image& out, const ImageLimits& limits = kDefaultImageLimits);
// The size from the picture's header, without decoding its pixels. False when the data is not
// a PNG or JPEG within `limits`.
bool readImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height,
                   const ImageLimits& limits = kDefaultImageLimits);

// PNG with alpha; level is zlib's 0..9 (1 is fast).
bool encodePng(const Image& image, std::vector<std::uint8_t>& out, int compressionLevel = 1);
// JPEG without alpha (alpha is dropped, colour kept as is).
bool encodeJpeg(const Image& image, std::vector<std::uint8_t>& out, int quality = 90);

// Pixels where they lie, four bytes each, for encoding without a copy: rows `stride` bytes
// apart from `first`, the first row in memory, which is the picture's top row unless
// `bottomFirst`.
struct PixelRows {
    int width = 0;
    int height = 0;
    const std::uint8_t* first = nullptr;
    std::size_t stride = 0;
    bool bottomFirst = false;
};
enum class ByteOrder { Rgba, Bgra };
// Straight R, G, B, A rows as PNG with alpha.
bool encodePng(const PixelRows& rgba, std::vector<std::uint8_t>& out, int compressionLevel = 1);
// Rows in either byte order as JPEG; the fourth byte of each pixel is not read.
bool encodeJpeg(const PixelRows& pixels, ByteOrder order, std::vector<std::uint8_t>& out, int quality = 90);

// The JPEG encodeJpeg() writes (4:2:0, JFIF header, the fast DCT below quality 96), fed a few
// rows at a time, top row first, so that rows can be encoded while the next ones are still
// being made. Not shared between threads; one writer per thread at a time.
class JpegWriter {
public:
    JpegWriter(int width, int height, ByteOrder order, int quality = 90);
    ~JpegWriter();
    JpegWriter(const JpegWriter&) = delete;
    JpegWriter& operator=(const JpegWriter&) = delete;

    // The next `count` rows, `width` pixels of four bytes each. False once anything failed.
    bool write(const std::uint8_t* const* rows, int count);
    // The file's bytes, after the last row; false when a row is missing or anything failed.
    bool finish(std::vector<std::uint8_t>& out);

private:
    void open(ByteOrder order, int quality);
    struct State;
    State* state_ = nullptr;
    int width_, height_;
    bool open_ = false;  // started, neither finished nor failed
};

}  // namespace engine
