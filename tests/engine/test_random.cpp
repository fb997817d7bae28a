/*
 * Checks the random number source in two ways: a seed fixes the sequence exactly, and small modulo
 * picks land evenly. Each draw moves a generator on, so the comparisons depend on equal draw
 * counts.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using engine::Random;

namespace {

std::vector<std::uint32_t> draw(Random& random, int count) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(random.next());
    return values;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random a(1234), b(1234), other(1235);
    const std::vector<std::uint32_t> first = draw(a, 100);
    EXPECT_EQ(first, draw(b, 100));
    EXPECT_NE(first, draw(other, 100));
    a.reseed(1234);
    EXPECT_EQ(draw(a, 100), first);
}

// The game picks with modulo 9 (praise voice) and 5 (firework): every pick must come up about
// equally often, from any seed, zero included.
TEST(RandomTest, ModuloPicksAreEvenlySpread) {
    for (std::uint32_t seed : {0u, 1u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(seed);
        Random random(seed);
        for (std::uint32_t modulo : {9u, 5u, 2u}) {
            const int perBucket = 2000;
            std::vector<int> counts(modulo, 0);
            // Drawing modulo * perBucket numbers makes the expected count 2000 per bucket whatever
            // the modulo: 18000 draws for 9, 4000 for 2. The strict bounds below then accept 1801
            // to 2199.
            for (std::uint32_t i = 0; i < modulo * perBucket; ++i) ++counts[random.next() % modulo];
            for (int count : counts) {
                EXPECT_GT(count, perBucket * 9 / 10);
                EXPECT_LT(count, perBucket * 11 / 10);
            }
        }
    }
}

}  // namespace
