#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio_engine.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "support/game_test.h"

// The game launched headless at a chosen visible size, with helpers to play to a moment of
// the running scene and to find its nodes.
class ScreenTest : public GameTest {
protected:
    engine::Size size{1024, 768};

    driver::SessionOptions sessionOptions() const override {
        driver::SessionOptions options;
        options.visibleSize = size;
        return options;
    }

    // Plays frames until the simulated clock reaches `seconds` after `start`.
    void playTo(double seconds, double start = 0.0) {
        while (game().time() < start + seconds - 1e-9) game().frames(1);
    }

    template <class T = engine::Node>
    T* node(const std::string& name) {
        return dynamic_cast<T*>(game().find(name));
    }

    void tapNode(const std::string& name) {
        engine::Node* target = game().find(name);
        ASSERT_NE(target, nullptr) << name;
        game().tap(target);
    }

    // Simulated times at which the effect was asked for.
    static std::vector<double> effectTimes(const std::string& file) {
        std::vector<double> times;
        for (const engine::AudioEngine::EffectRequest& request : engine::audio().effectRequests()) {
            if (request.file == file) times.push_back(request.time);
        }
        return times;
    }

    static int countOf(const std::vector<std::string>& texts, const std::string& text) {
        int n = 0;
        for (const std::string& t : texts) n += t == text;
        return n;
    }
};

// --- pictures -----------------------------------------------------------------------------------

struct Rgb {
    int r, g, b;
};

// A picture of four plain quarters (top left, top right, bottom left, bottom right).
inline engine::Image quarteredPicture(int width, int height, const Rgb (&quarters)[4]) {
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& c = quarters[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(c.r);
            p[1] = static_cast<std::uint8_t>(c.g);
            p[2] = static_cast<std::uint8_t>(c.b);
            p[3] = 255;
        }
    }
    return image;
}

// The colour at a world point (origin bottom left) of a picture whose rows run top first.
inline Rgb colourAt(const engine::Image& picture, engine::Vec2 world) {
    const int x = static_cast<int>(world.x);
    const int y = picture.height - 1 - static_cast<int>(world.y);
    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    return {p[0], p[1], p[2]};
}

inline int colourDistance(const Rgb& a, const Rgb& b) {
    return std::max(std::abs(a.r - b.r), std::max(std::abs(a.g - b.g), std::abs(a.b - b.b)));
}
