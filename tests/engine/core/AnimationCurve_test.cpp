// Keyframed curves: Hermite pieces between keys, flat outside them, steps, keys in any order, and
// the curve as scene and asset data read it.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Mathf.h"
#include "engine/scene/Reflect.h"
#include "support/EngineTest.h"

#include <limits>

using namespace engine;

namespace {

// Checks AnimationCurve from three sides. A parameterised table samples one curve at one time per
// row, a slope test compares finite differences with the stored tangents, and the data tests pass
// curves through FieldCodec. Keys are written as time, value, in tangent, out tangent, so {0, 0,
// 0, 4} leaves its key with slope 4.
struct CurveCase {
    const char* what;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveValues : public testing::TestWithParam<CurveCase> {};

const float kInf = std::numeric_limits<float>::infinity();

// Linear(2, 10, 6, 30) climbs 20 over 4, a slope of 5, so time 5 gives 10 + 3 * 5 = 25.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveValues,
    testing::Values(
        CurveCase{"empty curve", {}, 0.5f, 0.0f},
        CurveCase{"one key everywhere", {{2, 7, 0, 0}}, -4.0f, 7.0f},
        CurveCase{"linear midpoint", AnimationCurve::Linear(0, 1, 1, 0), 0.25f, 0.75f},
        CurveCase{"linear over a shifted span", AnimationCurve::Linear(2, 10, 6, 30), 5.0f, 25.0f},
        CurveCase{"held before the first key", AnimationCurve::Linear(0, 1, 1, 0), -3.0f, 1.0f},
        CurveCase{"held after the last key", AnimationCurve::Linear(0, 1, 1, 0), 9.0f, 0.0f},
        CurveCase{"on a key", {{0, 0, 0, 0}, {0.2f, 1, 0, 0}, {1, 0, 0, 0}}, 0.2f, 1.0f},
        // Flat tangents give the smoothstep between the keys: 3s^2 - 2s^3.
        CurveCase{"flat tangents ease", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
        // h10 * dt * m0 with s = 0.5: 0.125 * 2 * 4 = 1.
        CurveCase{"out tangent lifts the start", {{0, 0, 0, 4}, {2, 0, 0, 0}}, 1.0f, 1.0f},
        CurveCase{"infinite tangent steps", {{0, 3, 0, kInf}, {1, 8, 0, 0}}, 0.99f, 3.0f},
        CurveCase{"keys out of order", {{1, 0, -1, 0}, {0, 1, 0, -1}}, 0.25f, 0.75f},
        CurveCase{"three keys out of order", {{1, 0, 0, 0}, {0, 0, 0, 0}, {0.5f, 2, 0, 0}}, 0.5f, 2.0f}),
    [](const testing::TestParamInfo<CurveCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and each must be
        // unique: "linear midpoint" becomes "linear_midpoint".
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_P(CurveValues, Evaluate) {
    EXPECT_NEAR(GetParam().curve.Evaluate(GetParam().time), GetParam().expected, 1e-5f);
}

// Each slope is a one-sided difference over h. The first piece bends, which puts its difference
// about 0.005 below 4 * PI, hence the wider tolerance there.
TEST(CurveShape, TangentsAreTheSlopeAtTheKeys) {
    AnimationCurve c{{0, 0, 0, 4 * Mathf::PI}, {0.2f, 1, 0, 0}, {1, 0, 0, 0}};
    const float h = 1e-4f;
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0)) / h, 4 * Mathf::PI, 0.05f);
    EXPECT_NEAR((c.Evaluate(0.2f + h) - c.Evaluate(0.2f)) / h, 0.0f, 0.01f);
    // The curve passes through every key and stays continuous across them.
    EXPECT_NEAR(c.Evaluate(0.2f - 1e-4f), c.Evaluate(0.2f + 1e-4f), 1e-3f);
}

class CurveData : public testing_support::EngineTest {
protected:
    // The target starts as a curve flat at 5, so a read that left it untouched would give 5 where
    // the data asks for 0.5.
    AnimationCurve Read(const nlohmann::json& j, std::vector<LoadError>& errors) {
        AnimationCurve c = AnimationCurve::Linear(0, 5, 1, 5);
        LoadContext ctx;
        ctx.file = "test.asset.json";
        ctx.errors = &errors;
        FieldCodec<AnimationCurve>::Read(c, j, ctx);
        return c;
    }
};

TEST_F(CurveData, KeysReadFromDataAndWrittenBack) {
    std::vector<LoadError> errors;
    auto j = nlohmann::json::parse(R"({"keys": [{"time": 0, "value": 1, "outTangent": -1},
                                                 {"time": 1, "value": 0, "inTangent": -1}]})");
    AnimationCurve c = Read(j, errors);
    ASSERT_TRUE(errors.empty());
    ASSERT_EQ(c.length(), 2);
    // At the midpoint the tangent terms, 0.125 * -1 and -0.125 * -1, cancel and leave the mean of
    // 1 and 0. The in tangent is therefore checked in the written data below.
    EXPECT_NEAR(c.Evaluate(0.5f), 0.5f, 1e-6f);
    nlohmann::json written;
    FieldCodec<AnimationCurve>::Write(c, written);
    EXPECT_EQ(written["keys"][1]["inTangent"], -1.0f);
    EXPECT_EQ(written["keys"][0]["time"], 0.0f);
}

TEST_F(CurveData, BrokenKeysAreErrorsNamingTheField) {
    struct Case {
        const char* json;
        const char* fragment;
    } cases[] = {
        {R"({"keys": 3})", "expected a list"},
        {R"({"keys": [{"time": "soon"}]})", "expected a number"},
        {R"({"keys": [{"time": 0, "slope": 1}]})", "no field \"slope\""},
        {R"([0, 1])", "expected an object"},
    };
    for (const Case& c : cases) {
        std::vector<LoadError> errors;
        Read(nlohmann::json::parse(c.json), errors);
        // Stops the test unless there is exactly one error, which also keeps errors[0] in range.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].ToString().find(c.fragment), std::string::npos) << errors[0].ToString();
    }
}

} // namespace
