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

// Decodes PNG or JPEG, the format sniffed from the data. False (and `out` left empty) on failure.
bool decodeImage(const std::uint8_t* data, std::size_t size, Image& out);
bool decodeImage(const std::vector<std::uint8_t>& data, Image& out);
// The size from the picture's header, without decoding its pixels. False when the data is not
// a PNG or JPEG of an acceptable size.
bool readImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height);

// PNG with alpha; level is zlib's 0..9 (1 is fast).
bool encodePng(const Image& image, std::vector<std::uint8_t>& out, int compressionLevel = 1);
// JPEG without alpha (alpha is dropped, colour kept as is).
bool encodeJpeg(const Image& image, std::vector<std::uint8_t>& out, int quality = 90);

}  // namespace engine
