// The bounded queue drops its oldest elements past its length.
#include "game/foundation/FixedSizedQueue.h"

#include "engine/core/Vector2.h"

#include <gmock/gmock.h>

using CommonUI::FixedSizedQueue;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Numbered elements are put into queues of different lengths, and the remaining array is compared
// from oldest to newest. Trimming happens while enqueuing, so the newest element is added first
// and the oldest ones leave until the length fits; with length zero even the new element goes.
TEST(FixedSizedQueue, KeepsTheNewestUpToItsLength) {
    struct Case {
        const char* name;
        int length;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"overflow drops the oldest", 3, {3, 4, 5}},
        {"room to spare", 8, {1, 2, 3, 4, 5}},
        {"exactly full", 5, {1, 2, 3, 4, 5}},
        {"length one", 1, {5}},
        {"length zero", 0, {}},
        {"negative length", -2, {}}, // empties instead of trying to dequeue forever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedSizedQueue<int> q(c.length);
        for (int i = 1; i <= 5; ++i)
            q.Enqueue(i);
        EXPECT_EQ(q.ToArray(), c.expected);
    }
}

TEST(FixedSizedQueue, LengthChangesApplyAtTheNextEnqueue) {
    FixedSizedQueue<int> q(4);
    for (int i = 1; i <= 4; ++i)
        q.Enqueue(i);
    // A shorter length drops nothing by itself. The next Enqueue makes five elements and then
    // removes three, leaving 4 and 5.
    q.SetLength(2);
    EXPECT_EQ(q.Length(), 2);
    EXPECT_THAT(q.ToArray(), ElementsAre(1, 2, 3, 4));
    q.Enqueue(5);
    EXPECT_THAT(q.ToArray(), ElementsAre(4, 5));
    q.Clear();
    EXPECT_THAT(q.ToArray(), IsEmpty());
    q.Enqueue(6);
    EXPECT_THAT(q.ToArray(), ElementsAre(6));
}

TEST(FixedSizedQueue, HoldsSwipeSamples) {
    FixedSizedQueue<engine::Vector2> samples(100);
    for (int i = 0; i < 250; ++i)
        samples.Enqueue({static_cast<float>(i), 0});
    auto kept = samples.ToArray();
    ASSERT_EQ(kept.size(), 100u);
    // Of the samples 0 to 249 the last 100 remain, so the oldest one kept is 250 - 100 = 150.
    EXPECT_EQ(kept.front().x, 150.0f);
    EXPECT_EQ(kept.back().x, 249.0f);
}

} // namespace
