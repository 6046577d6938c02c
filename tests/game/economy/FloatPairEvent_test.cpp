// The score bar's two-number event as scene data: authored calls reach the slider setter with both
// numbers, one-argument operations get the first, and a call to a missing operation fails the load.
#include "engine/scene/Reflect.h"
#include "engine/ui/Slider.h"
#include "game/economy/CoinMultiplier.h"
#include "game/economy/ScoreSystem.h"
#include "game/economy/SliderValueSetter.h"
#include "game/foundation/SaveSystem.h"
#include "support/EngineTest.h"

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace Vantoro;

namespace {

// Loads small scene files written by the tests and checks how the calls listed in them reach their
// target components. Write puts two sliders and a multiplier into a file under a temporary asset
// root, LoadFirstScene builds the objects, and the first frame makes the multiplier announce its
// bar. From there the numbers travel through the event to SliderValueSetter and on to the slider.
// One test skips the file and fills a SceneEvent in code.
class ScoreBarWiring : public testing_support::EngineTest {
protected:
    std::string dir;

    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistentDataPath(TempDir());
        dir = TempDir();
        std::filesystem::create_directories(dir + "/scenes");
        Paths::SetAssetRoot(dir);
    }
    void TearDown() override { EngineTest::TearDown(); }
    void Write(const std::string& name, const std::string& initCalls) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a test loads it. The maximum of 40 differs from the multiplier's default of 50,
        // which shows that the authored value is used.
        std::ofstream(dir + "/scenes/" + name + ".scene.json") << R"({"objects": [
          {"id": 1, "name": "Bar", "components": [
            {"type": "engine::Slider", "maxValue": 10, "value": 7},
            {"type": "Vantoro::SliderValueSetter", "slider": {"ref": 1}}]},
          {"id": 2, "name": "Other Bar", "components": [
            {"type": "engine::Slider", "maxValue": 100},
            {"type": "Vantoro::SliderValueSetter", "slider": {"ref": 2}}]},
          {"id": 3, "name": "Coin Multiplier", "components": [
            {"type": "Vantoro::CoinMultiplier", "maxChallengeAmount": 40,
             "onsScoreBarInitialization": [)" + initCalls + R"(],
             "onScoreBarChargeUpdate": [
               {"target": {"ref": 1}, "component": "Vantoro::SliderValueSetter", "operation": "OnSliderUpdate"}]}]}]})";
    }
    static Slider* SliderOf(const char* name) { return World::Get().Find(name)->GetComponent<Slider>(); }
};

TEST_F(ScoreBarWiring, AuthoredCallsGetBothNumbersOrTheFirst) {
    Write(
        "Bar",
        R"({"target": {"ref": 1}, "component": "Vantoro::SliderValueSetter", "operation": "OnSliderInitialization"},
                    {"target": {"ref": 2}, "component": "Vantoro::SliderValueSetter", "operation": "OnSliderUpdate"})");
    ASSERT_TRUE(SceneManager::LoadFirstScene("Bar"));
    RunFrames(1);
    // Initialization sends 40 and 0: the first bar takes them as maximum and value, the other gets
    // the 40 alone, which fits under its maximum of 100.
    EXPECT_FLOAT_EQ(SliderOf("Bar")->maxValue, 40.0f);
    EXPECT_FLOAT_EQ(SliderOf("Bar")->value, 0.0f) << "the charge, not the authored 7";
    EXPECT_FLOAT_EQ(SliderOf("Other Bar")->value, 40.0f) << "a one-number operation takes the first";
    ScoreSystem::AddScore(ScoreData(ScoreType::Coin));
    ScoreSystem::AddScore(ScoreData(ScoreType::Goal));
    EXPECT_FLOAT_EQ(SliderOf("Bar")->value, 2.0f);
}

TEST_F(ScoreBarWiring, ACallToAMissingOperationFailsTheLoad) {
    Write("Broken",
          R"({"target": {"ref": 1}, "component": "Vantoro::SliderValueSetter", "operation": "Fill"})");
    EXPECT_FALSE(SceneManager::LoadFirstScene("Broken"));
    // The log names both the event field and the operation, so an author can find the call in the
    // scene file.
    EXPECT_TRUE(rec.Logged("onsScoreBarInitialization"));
    EXPECT_TRUE(rec.Logged("has no operation \"Fill\""));
}

TEST_F(ScoreBarWiring, AOneNumberInitializationIsAFullBar) {
    auto* bar = SceneObject::Create("Charge");
    auto* slider = bar->AddComponent<Slider>();
    auto* setter = bar->AddComponent<SliderValueSetter>();
    setter->slider = slider;
    SceneEvent charge;
    charge.calls.push_back({bar, "Vantoro::SliderValueSetter", "OnSliderInitialization", {}, false});
    // The single 5 has to serve as maximum and as value.
    charge.Invoke(Value(5.0f));
    EXPECT_FLOAT_EQ(slider->maxValue, 5.0f);
    EXPECT_FLOAT_EQ(slider->value, 5.0f);
    // An update without a slider is reported in the log under the object's name.
    setter->slider.Reset();
    setter->OnSliderUpdate(2);
    EXPECT_TRUE(rec.Logged("SliderValueSetter on Charge has no slider"));
}

} // namespace
