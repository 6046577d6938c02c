// The in-place shuffle draws from the engine's shared generator, so a seed repeats it.
#include "game/foundation/ShuffleExtension.h"

#include "engine/core/Random.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

using CommonUI::ShuffleExtension;
using engine::Random;

namespace {

// Seeding comes right before the shuffle, so the order depends on seed and count alone; a draw
// between the two would break the repeat checks. Count 0 gives an empty vector, and a negative
// count must not be passed, since the cast would turn it into a huge size.
std::vector<int> Shuffled(uint64_t seed, int count) {
    std::vector<int> v(static_cast<size_t>(count));
    std::iota(v.begin(), v.end(), 0);
    Random::InitState(seed);
    ShuffleExtension::Shuffle(v);
    return v;
}

TEST(ShuffleExtension, IsAPermutationThatRepeatsUnderASeed) {
    for (uint64_t seed : {1ull, 7ull, 12345ull}) {
        SCOPED_TRACE(seed);
        std::vector<int> a = Shuffled(seed, 20);
        EXPECT_EQ(a, Shuffled(seed, 20)) << "same seed, same order";
        std::vector<int> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> identity(20);
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(sorted, identity) << "every element exactly once";
        // Holds for these fixed seeds; a fair shuffle may return the input order, so a new seed
        // needs checking.
        EXPECT_NE(a, identity) << "the order changed";
    }
    EXPECT_NE(Shuffled(1, 20), Shuffled(2, 20));
}

TEST(ShuffleExtension, DrawsOncePerElement) {
    // Replays stay in step with everything else that draws from the shared generator.
    for (int count : {0, 1, 5, 32}) {
        SCOPED_TRACE(count);
        // The shuffled list is dropped; what matters is where the generator now stands.
        Shuffled(99, count);
        int afterShuffle = Random::Range(0, 1 << 30);
        // Replays the same seed and discards one draw per element. With count 5 the sixth draw
        // must match; a shuffle that skipped its last element would be one draw behind.
        Random::InitState(99);
        for (int i = 0; i < count; ++i)
            Random::Range(0, 1);
        EXPECT_EQ(afterShuffle, Random::Range(0, 1 << 30));
    }
}

TEST(ShuffleExtension, WorksOnAnyIndexableList) {
    std::array<std::string, 4> names{"a", "b", "c", "d"};
    Random::InitState(3);
    ShuffleExtension::Shuffle(names);
    std::array<std::string, 4> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::array<std::string, 4>{"a", "b", "c", "d"}));
    std::vector<int> single{42};
    ShuffleExtension::Shuffle(single);
    EXPECT_EQ(single, std::vector<int>{42});
}

} // namespace
