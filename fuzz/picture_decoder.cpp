// Fuzzes the picture decoder the way downloaded pictures reach it: PNG or JPEG bytes from
// memory, within the limits of network pictures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::ImageLimits& limits = engine::kWebPictureLimits;
    engine::Image image;
    const bool decoded = engine::decodeImage(data, size, image, limits);
    int width = 0, height = 0;
    const bool sized = engine::readImageSize(data, size, width, height, limits);
    if (decoded) {
        // A picture is whole, within the limits, and its header says the same size.
        if (!limits.allows(std::uint64_t(image.width), std::uint64_t(image.height))) std::abort();
        if (image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) std::abort();
        if (!sized || width != image.width || height != image.height) std::abort();
    } else if (!image.empty() || !image.rgba.empty()) {
        std::abort();
    }
    return 0;
}
