#include "engine/random.h"

namespace engine {
namespace {

std::uint64_t splitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

// xoroshiro128** seeded through SplitMix64, as its authors recommend.
void Random::reseed(std::uint32_t seed) {
    std::uint64_t x = seed;
    state_[0] = splitMix64(x);
    state_[1] = splitMix64(x);
    if (state_[0] == 0 && state_[1] == 0) state_[0] = 1;  // the all-zero state never leaves zero
}

std::uint32_t Random::next() {
    const std::uint64_t s0 = state_[0];
    std::uint64_t s1 = state_[1];
    const std::uint64_t result = rotl(s0 * 5, 7) * 9;
    s1 ^= s0;
    state_[0] = rotl(s0, 24) ^ s1 ^ (s1 << 16);
    state_[1] = rotl(s1, 37);
    return static_cast<std::uint32_t>(result >> 32);  // the upper half is the stronger one
}

}  // namespace engine
