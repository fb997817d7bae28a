#pragma once
#include <cstdint>

namespace engine {

// The one uniform 32-bit random source of the game. Seedable, so runs repeat exactly.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) { reseed(seed); }
    void reseed(std::uint32_t seed);
    std::uint32_t next();

private:
    std::uint64_t state_[2];
};

}  // namespace engine
