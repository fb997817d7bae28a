/*
 * A small colour value compared channel by channel, alpha included; float channels become bytes by
 * clamping, then rounding.
 */
#pragma once
#include <cstdint>

namespace engine {

// A colour with straight (not premultiplied) alpha, 0..255 per channel.
struct Color4B {
    // A default colour is opaque white.
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static constexpr Color4B white() { return {255, 255, 255, 255}; }
    static constexpr Color4B black() { return {0, 0, 0, 255}; }
    static constexpr Color4B transparent() { return {0, 0, 0, 0}; }
    // From 0..1 floats, clamped.
    static Color4B fromFloats(float red, float green, float blue, float alpha) {
        return {toByte(red), toByte(green), toByte(blue), toByte(alpha)};
    }

private:
    static std::uint8_t toByte(float v) {
        if (!(v > 0.0f)) return 0;  // NaN too
        if (v >= 1.0f) return 255;
        // The cast truncates, so adding a half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The
        // checks above keep the result within a byte, where the conversion is defined.
        return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
};

}  // namespace engine
