// Length-based vibration stays silent; the millisecond form asks the device for its default buzz.
#include "game/foundation/Vibrator.h"

#include "engine/services/Vibration.h"
#include "support/EngineTest.h"

using CommonUI::Vibrator;

namespace {

class VibratorTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Vibration::SetPlatform([this](int ms) { requests.push_back(ms); });
    }
    void TearDown() override {
        engine::Vibration::SetPlatform(nullptr);
        EngineTest::TearDown();
    }
    std::vector<int> requests;
};

// The lengths are felt: a tap for a button, a short buzz for a goal, a longer one for a hit.
TEST_F(VibratorTest, LengthFormVibratesForItsLength) {
    for (auto length : {Vibrator::VibrationLength::VeryShort, Vibrator::VibrationLength::Short,
                        Vibrator::VibrationLength::Medium})
        Vibrator::Vibrate(length);
    EXPECT_EQ(requests, (std::vector<int>{20, 40, 80}));
    EXPECT_EQ(rec.TraceOf("vibrate").size(), 3u);
}

TEST_F(VibratorTest, MillisecondFormGivesTheDefaultVibrationWhateverTheDuration) {
    Vibrator::Vibrate(int64_t{25});
    Vibrator::Vibrate(int64_t{5000});
    EXPECT_EQ(requests, (std::vector<int>{Vibrator::defaultVibrationMilliseconds,
                                          Vibrator::defaultVibrationMilliseconds}));
    auto trace = rec.TraceOf("vibrate");
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0]["length"], Vibrator::defaultVibrationMilliseconds);
}

} // namespace
