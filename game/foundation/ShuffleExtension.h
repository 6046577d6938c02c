#pragma once

#include "engine/core/Random.h"

#include <cstddef>
#include <utility>

namespace CommonUI {

/// In-place shuffle of any indexable list, drawn from the engine's shared generator (so a --seed
/// run repeats).
class ShuffleExtension {
public:
    /// For each index i, swaps element i with one drawn uniformly from the whole list.
    template <class List> static void Shuffle(List& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            const int r = engine::Random::Range(0, count);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(r)]);
        }
    }
};

} // namespace CommonUI
