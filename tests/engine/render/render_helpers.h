#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace render_test {

using engine::Color4B;

// A picture made in memory, every pixel `colour`.
inline engine::TexturePtr solidTexture(int width, int height, Color4B colour, const std::string& name = "solid") {
    engine::Image image{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = colour.r;
        image.rgba[i + 1] = colour.g;
        image.rgba[i + 2] = colour.b;
        image.rgba[i + 3] = colour.a;
    }
    return std::make_shared<engine::Texture>(std::move(image), name);
}

// A sprite of one colour with its lower-left corner at (x, y).
inline engine::SpritePtr solidSprite(int width, int height, Color4B colour, float x = 0, float y = 0) {
    engine::SpritePtr s = engine::Sprite::createWithTexture(solidTexture(width, height, colour));
    s->setAnchorPoint({0, 0});
    s->setPosition(x, y);
    return s;
}

// A picture whose upper half is `top` and lower half `bottom` (rows top first).
inline engine::TexturePtr twoBandTexture(int width, int height, Color4B top, Color4B bottom) {
    engine::TexturePtr t = solidTexture(width, height, bottom);
    engine::Image& image = t->mutableImage();
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = top.r;
            p[1] = top.g;
            p[2] = top.b;
            p[3] = top.a;
        }
    }
    return t;
}

// A pixel of a picture whose rows are top first, addressed with y up from the bottom row.
inline Color4B pixelUp(const engine::Image& image, int x, int yUp) {
    const int row = image.height - 1 - yUp;
    const std::uint8_t* p = &image.rgba[(std::size_t(row) * std::size_t(image.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A pixel of a picture addressed by its stored row.
inline Color4B storedPixel(const engine::Image& image, int x, int row) {
    const std::uint8_t* p = &image.rgba[(std::size_t(row) * std::size_t(image.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline std::string describe(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Every channel within `tolerance`.
inline ::testing::AssertionResult colourNear(Color4B actual, Color4B expected, int tolerance = 2) {
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (int v : d) {
        if (std::abs(v) > tolerance)
            return ::testing::AssertionFailure() << describe(actual) << " is not " << describe(expected) << " +- "
                                                 << tolerance;
    }
    return ::testing::AssertionSuccess();
}

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

}  // namespace render_test
