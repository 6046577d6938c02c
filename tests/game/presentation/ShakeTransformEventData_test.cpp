// The shake description asset: its defaults, Init, and reading it (curve included) from data.
#include "game/presentation/ShakeTransformEventData.h"

#include "engine/core/Mathf.h"
#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace Vantoro;
using Target = ShakeTransformEventData::Target;

namespace {

// Checks the shake description both as a plain object and as an asset loaded from text. Loading
// goes through a real file: the fixture writes the text under a temporary asset root, and the
// asset loader returns either the object or nothing plus an error. Curves are tested by evaluating
// them at chosen points as well as by their keys.
class ShakeData : public testing_support::EngineTest {
protected:
    // Each call writes the same path, so the cache has to be cleared or a second load could return
    // the first asset.
    std::shared_ptr<ShakeTransformEventData> LoadText(const std::string& text, std::string& error) {
        std::string dir = TempDir();
        std::filesystem::create_directories(dir + "/data");
        std::ofstream(dir + "/data/Shake.asset.json") << text;
        Paths::SetAssetRoot(dir);
        Assets::ClearCache();
        return Assets::Load<ShakeTransformEventData>("data/Shake.asset.json", &error);
    }
};

TEST_F(ShakeData, DefaultsRiseSteeplyToFullAtAFifthAndFadeOut) {
    ShakeTransformEventData d;
    EXPECT_EQ(d.shakeTarget, Target::Position);
    EXPECT_EQ(d.shakeAmplitude, 1.0f);
    EXPECT_EQ(d.shakeFrequency, 1.0f);
    EXPECT_EQ(d.shakeDuration, 1.0f);
    ASSERT_EQ(d.blendOverLifeTime.length(), 3);
    EXPECT_FLOAT_EQ(d.blendOverLifeTime.keys[0].outTangent, 12.566371f);
    EXPECT_EQ(d.blendOverLifeTime.keys[0].inTangent, 0.0f);
    struct Point {
        float t, v;
    } points[] = {{0, 0}, {0.2f, 1}, {1, 0}};
    for (const Point& p : points)
        EXPECT_NEAR(d.blendOverLifeTime.Evaluate(p.t), p.v, 1e-6f) << p.t;
    // A straight line from 0 to 1 over the first fifth would reach only 0.25 here.
    EXPECT_GT(d.blendOverLifeTime.Evaluate(0.05f), 0.5f) << "the 4 pi start climbs fast";
}

TEST_F(ShakeData, InitSetsAllFive) {
    struct Case {
        float amplitude, frequency, duration;
        Target target;
    } cases[] = {{2.5f, 0.5f, 0.3f, Target::Rotation}, {0, 10, 4, Target::Position}};
    for (const Case& c : cases) {
        ShakeTransformEventData d;
        // The line from 1 to 0.5 has two keys and gives 0.75 halfway, so it cannot be confused
        // with the three-key default. An amplitude of 0 in the second case is stored as given.
        d.Init(c.amplitude, c.frequency, c.duration, AnimationCurve::Linear(0, 1, 1, 0.5f), c.target);
        EXPECT_EQ(d.shakeAmplitude, c.amplitude);
        EXPECT_EQ(d.shakeFrequency, c.frequency);
        EXPECT_EQ(d.shakeDuration, c.duration);
        EXPECT_EQ(d.shakeTarget, c.target);
        EXPECT_EQ(d.blendOverLifeTime.length(), 2);
        EXPECT_NEAR(d.blendOverLifeTime.Evaluate(0.5f), 0.75f, 1e-6f);
    }
}

TEST_F(ShakeData, ReadsFromAnAssetFileAndRefusesABrokenCurve) {
    std::string error;
    auto d = LoadText(R"({"type": "Vantoro::ShakeTransformEventData", "shakeTarget": "Rotation",
                          "shakeAmplitude": 0.4, "shakeDuration": 2,
                          "blendOverLifeTime": {"keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3}]}})",
                      error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->shakeTarget, Target::Rotation);
    EXPECT_FLOAT_EQ(d->shakeAmplitude, 0.4f);
    // The text leaves the frequency out, so the default stays.
    EXPECT_EQ(d->shakeFrequency, 1.0f);
    // Time 1 lies midway between the keys (0, 1) and (2, 3), which gives 2.
    EXPECT_NEAR(d->blendOverLifeTime.Evaluate(1), 2.0f, 1e-6f);

    auto broken = LoadText(R"({"type": "Vantoro::ShakeTransformEventData",
                               "blendOverLifeTime": {"keys": [{"time": 0, "value": "high"}]}})",
                           error);
    EXPECT_FALSE(broken);
    // A key value of the wrong type fails the whole load, and the message must name the field so
    // the author of the data can find it.
    EXPECT_NE(error.find("blendOverLifeTime"), std::string::npos) << error;
}

} // namespace
