// Controller and clip files: what reads, what is a load error (with a message that says where), and
// clip sampling between keys.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/scene/Reflect.h"
#include "support/EngineTest.h"

#include <cstring>
#include <fstream>
#include <limits>

using namespace engine;
using nlohmann::json;

namespace animation_data_test {
// These tests feed controllers and clips as JSON, from files through the asset cache or straight
// into FromJson, and check what comes out: fields, error messages, log lines and sampled values.
// The error tests start from the small valid controller that Base() returns and change a value in
// it, so a failure has one known cause. Base() refers to A.clip.json by name, so a test that loads
// it must first write Clip() under that name into the same folder. Tuned is the behaviour type
// that the wrong-field case names in its JSON.
class Tuned : public StateBehaviour {
public:
    float amount = 0;
};
} // namespace animation_data_test

// Without this registration the wrong-type case would break: an unregistered behaviour type is
// just a warning, so the controller would load and the "expected a number" message would never
// appear.
ENGINE_REFLECT(animation_data_test::Tuned) {
    type.Field("amount", &animation_data_test::Tuned::amount);
}

namespace {

class AnimationData : public testing_support::EngineTest {
protected:
    // The folder must exist, since an output stream creates none. The stream is a temporary, so
    // the file is flushed and closed at the end of that statement and can be loaded as soon as the
    // path is returned.
    std::string Write(const std::string& dir, const std::string& name, const json& j) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << j.dump(2);
        return path;
    }

    // A valid two-state controller to break in one place per case.
    static json Base() {
        // State A takes its clip from a file and B holds one inline, so a patch can reach into the
        // inline keys. A leaves on a condition and B on an exit time alone. No transition uses
        // Speed; it is there for the cases that need a Float parameter.
        return json::parse(R"({
          "parameters": [ { "name": "Go", "type": "Bool" }, { "name": "Speed", "type": "Float" } ],
          "layers": [ { "name": "Base Layer", "defaultState": "A", "states": [
            { "name": "A", "clip": "A.clip.json",
              "transitions": [ { "to": "B", "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
            { "name": "B", "clip": { "length": 1, "curves": [ { "bone": "Bone", "euler": [[0, 0, 0, 0]] } ] },
              "transitions": [ { "to": "A", "exitTime": 0.9 } ] } ] } ] })");
    }
    static json Clip() {
        // The JSON holds no name, so the clip name "A" that the cache test expects has to come
        // from outside it.
        return json::parse(R"({ "length": 1, "loop": true,
          "curves": [ { "bone": "Bone", "position": [[0, 0, 0, 0], [0.5, 1, 0, 0], [1, 0, 0, 0]] } ],
          "events": [ { "time": 0.5, "function": "Step", "int": 1 } ] })");
    }
};

TEST_F(AnimationData, ControllerFileLoadsThroughTheAssetCache) {
    std::string dir = TempDir();
    Write(dir, "A.clip.json", Clip());
    std::string path = Write(dir, "Two.controller.json", Base());
    std::string error;
    auto c = Assets::Load<AnimatorController>(path, &error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c, Assets::Load<AnimatorController>(path)) << "one controller per file";
    ASSERT_EQ(c->layers.size(), 1u);
    const auto& a = c->layers[0].states[0];
    EXPECT_EQ(a.motion.clip.clip->name, "A");
    EXPECT_EQ(a.motion.clip.clip->events.at(0).function, "Step");
    EXPECT_EQ(a.motion.clip.clip->events.at(0).argument.AsInt(), 1);
    // Base() writes just "exitTime" for this transition and no separate flag, so the reader has to
    // derive the flag from the presence of the value.
    EXPECT_TRUE(c->layers[0].states[1].transitions[0].hasExitTime)
        << "an exit time given is an exit time used";
    // The file clip of A and the inline clip of B both animate Bone, yet it is listed once: the
    // list merges the bones of the clips without duplicates.
    EXPECT_EQ(c->bones, std::vector<std::string>{"Bone"});
}

TEST_F(AnimationData, BrokenControllersAreClearLoadErrors) {
    struct Case {
        const char* what;
        json patch; // JSON pointer -> replacement
        const char* message;
    };
    // In these braces a list made up of pairs that start with a string becomes an object, and
    // other lists become arrays. So {{"to", "A"}} is an object, {{2, 0, 0, 0}} is an array with
    // one key, and the extra braces around a behaviour make a list of one object. Replacing a
    // whole transition or condition also drops the fields that are not repeated, which is how the
    // exit time and the threshold go missing.
    const Case cases[] = {
        {"unknown parameter in a condition",
         {{"/layers/0/states/0/transitions/0/conditions/0/parameter", "Goo"}},
         "layer \"Base Layer\": state \"A\": transitions[0]: conditions[0]: unknown parameter \"Goo\""},
        {"unknown destination state", {{"/layers/0/states/0/transitions/0/to", "C"}}, "unknown state \"C\""},
        {"unknown default state", {{"/layers/0/defaultState", "Z"}}, "unknown default state \"Z\""},
        {"mode that does not fit the parameter",
         {{"/layers/0/states/0/transitions/0/conditions/0/mode", "Greater"}},
         "mode Greater does not apply to the Bool parameter \"Go\""},
        {"threshold missing",
         {{"/layers/0/states/0/transitions/0/conditions/0", {{"parameter", "Speed"}, {"mode", "Less"}}}},
         "needs a \"threshold\""},
        {"transition that would fire forever",
         {{"/layers/0/states/1/transitions/0", {{"to", "A"}}}},
         "needs conditions or an exit time"},
        {"unknown parameter type", {{"/parameters/0/type", "Vector"}}, "Float, Int, Bool or Trigger"},
        {"missing clip file",
         {{"/layers/0/states/0/clip", "Nope.clip.json"}},
         "Nope.clip.json: no such asset"},
        {"clip keys out of order",
         {{"/layers/0/states/1/clip/curves/0/euler", {{0.5, 0, 0, 0}, {0.2, 0, 0, 0}}}},
         "curves[0] (Bone): key 1: times must increase"},
        {"key outside the clip",
         {{"/layers/0/states/1/clip/curves/0/euler", {{2, 0, 0, 0}}}},
         "outside the clip"},
        {"unknown state key", {{"/layers/0/states/0/loop", true}}, "unknown state key \"loop\""},
        {"clip and blend tree together",
         {{"/layers/0/states/1/blendTree", {{"parameter", "Speed"}, {"children", json::array()}}}},
         "a state plays a clip or a blend tree"},
        {"blend tree on a bool",
         {{"/layers/0/states/1",
           {{"name", "B"},
            {"blendTree",
             {{"parameter", "Go"}, {"children", {{{"clip", "A.clip.json"}, {"threshold", 0}}}}}}}}},
         "a blend tree needs a Float parameter, \"Go\" is not one"},
        {"behaviour field of the wrong type",
         {{"/layers/0/states/0/behaviours", {{{"type", "animation_data_test::Tuned"}, {"amount", "lots"}}}}},
         "behaviours[0]: amount: expected a number"},
        {"behaviour type that is not a behaviour",
         {{"/layers/0/states/0/behaviours", {{{"type", "engine::Animator"}}}}},
         "engine::Animator is not a state behaviour type"},
    };
    std::string dir = TempDir();
    Write(dir, "A.clip.json", Clip());
    for (const Case& k : cases) {
        // A fresh copy for each case, so that one case's damage cannot cause the next one's error.
        json j = Base();
        // Assigning through a pointer creates an object key that is not there yet. That is how
        // "loop", "blendTree" and "behaviours" get into states that lack them in Base().
        for (auto& [pointer, value] : k.patch.items())
            j[json::json_pointer(pointer)] = value;
        // The file name is a mere label for messages, as no such file is written. The folder is
        // real, because A.clip.json is looked up there; without it cases would fail for the wrong
        // reason.
        auto c = AnimatorController::FromJson(j, "x.controller.json", dir);
        ASSERT_FALSE(c) << k.what;
        const std::string& error = c.GetError().message;
        EXPECT_NE(error.find(k.message), std::string::npos) << k.what << ": " << error;
        // A backward search from position 0 can match nowhere but at the start, so a result of 0
        // means the message begins with the file name.
        EXPECT_EQ(error.rfind("x.controller.json", 0), 0u) << "the message starts with the file: " << error;
    }
}

TEST_F(AnimationData, DamagedFilesNeverCrashTheLoader) {
    // Every value of a real controller and clip, replaced in turn by each wrong kind of value.
    std::string text;
    ASSERT_TRUE(Paths::ReadFile(Paths::Asset("animation/goalkeeper/Goalkeeper.controller.json"), text));
    const json controller = json::parse(text);
    ASSERT_TRUE(Paths::ReadFile(Paths::Asset("animation/footballer/Kick.clip.json"), text));
    const json clip = json::parse(text);
    const json wrong[] = {nullptr, "x", -3, 0.5, json::array(), json::object()};
    const std::string folder = Paths::Asset("animation/goalkeeper");
    int failures = 0, cases = 0;
    for (const json* doc : {&controller, &clip}) {
        // Flattening gives one entry per leaf, keyed by its pointer, such as "/layers/0/name".
        // Whole objects and arrays that have content are therefore not replaced, just the values
        // inside them.
        json flat = doc->flatten();
        for (auto& [pointer, value] : flat.items()) {
            for (const json& w : wrong) {
                // Copied for each replacement, so exactly one value is wrong at a time.
                json broken = *doc;
                broken[json::json_pointer(pointer)] = w;
                std::string error;
                // Generic because the two loaders return different result types. The message is
                // copied out here since the result is a temporary that is gone after the statement
                // below.
                auto built = [&error](const auto& r) {
                    if (!r) error = r.GetError().message;
                    return r.Ok();
                };
                bool ok = doc == &controller
                              ? built(AnimatorController::FromJson(broken, "c.controller.json", folder))
                              : built(AnimationClip::FromJson(broken, "k.clip.json"));
                ++cases;
                if (!ok) {
                    ++failures;
                    EXPECT_FALSE(error.empty()) << pointer;
                }
            }
        }
    }
    // Not each replacement is an error: 0.5 in place of another number can be a valid value. So
    // the test asks for more than half, and a load that succeeds is accepted as long as it does
    // not crash.
    EXPECT_GT(failures, cases / 2) << "most damage is caught";
}

TEST_F(AnimationData, SceneWithABrokenControllerBuildsNothing) {
    std::string dir = TempDir();
    std::filesystem::create_directories(dir + "/scenes");
    std::filesystem::create_directories(dir + "/animation");
    json broken = Base();
    broken["layers"][0]["states"][0]["transitions"][0]["conditions"][0]["parameter"] = "Goo";
    Write(dir + "/animation", "A.clip.json", Clip());
    Write(dir + "/animation", "Broken.controller.json", broken);
    Write(dir + "/scenes", "Broken.scene.json",
          {{"objects",
            {{{"name", "Character"},
              {"components",
               {{{"type", "engine::Animator"},
                 {"controller", {{"asset", "animation/Broken.controller.json"}}}}}}}}}});
    std::ofstream(dir + "/scenes/index.json") << R"({ "scenes": ["Broken"] })";
    // The root has to change before the index is reloaded, so that the scene list and the
    // controller's relative asset path both resolve inside the temporary folder.
    Paths::SetAssetRoot(dir);
    SceneManager::ReloadBuildIndex();
    EXPECT_FALSE(SceneManager::LoadFirstScene("Broken"));
    // The load call returns just success or failure, so the cause is looked for in the log.
    EXPECT_TRUE(rec.Logged("unknown parameter \"Goo\""));
    // The object comes before its broken component in the scene data. A loader that created
    // objects while still reading would leave Character behind.
    EXPECT_EQ(World::Get().Find("Character"), nullptr);
}

TEST_F(AnimationData, UnregisteredBehaviourIsAWarningAndTheStateRunsWithoutIt) {
    json j = Base();
    j["layers"][0]["states"][0]["behaviours"] = {{{"type", "Later::Behaviour"}, {"anything", 1}}};
    std::string dir = TempDir();
    Write(dir, "A.clip.json", Clip());
    auto loaded = AnimatorController::FromJson(j, "x.controller.json", dir);
    ASSERT_TRUE(loaded) << loaded.GetError().message;
    auto c = *loaded;
    EXPECT_TRUE(rec.Logged("behaviour type \"Later::Behaviour\" is not registered"));
    EXPECT_EQ(c->layers[0].states[0].behaviours.at(0).typeName, "Later::Behaviour");
    SceneObject* o = SceneObject::Create("Character");
    auto* a = o->AddComponent<Animator>();
    a->controller = c;
    RunFrames(3);
    // Nothing sets Go, so A's one transition has no reason to fire; being in A after three frames
    // shows that the state runs despite the skipped behaviour.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

TEST_F(AnimationData, CurvesInterpolateLinearlyOrSmoothlyAndLoopsClose) {
    auto loaded = AnimationClip::FromJson(json::parse(R"({ "length": 2, "loop": true, "curves": [
        { "bone": "L", "position": [[0, 0, 0, 0], [1, 2, 0, 0], [2, 0, 0, 0]] },
        { "bone": "S", "interpolation": "Smooth", "position": [[0, 0, 0, 0], [1, 2, 0, 0]] },
        { "bone": "R", "euler": [[0, 0, 0, 0], [1, 0, 90, 0]] } ] })"),
                                          "t");
    ASSERT_TRUE(loaded) << loaded.GetError().message;
    auto clip = *loaded;
    const auto& linear = clip->curves[0];
    // A quarter of the way from 0 to 2 gives 0.5; at 1.5, halfway back from 2 to 0, the value is
    // 1. Time 9 is not wrapped although the clip loops: the curve itself holds its last key.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f).x, 0.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.5f).x, 1.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(9).x, 0.0f) << "held after the last key";
    const auto& smooth = clip->curves[1];
    // A looping curve returns to its first key at the end, through the keys, without a kink.
    EXPECT_FLOAT_EQ(smooth.Evaluate(1).x, 2.0f);
    // This curve has no key at 2. The 0 comes from closing the loop, from the key at 1 back to the
    // value of the first key at the clip's end.
    EXPECT_FLOAT_EQ(smooth.Evaluate(2).x, 0.0f);
    EXPECT_NEAR(smooth.Evaluate(0.5f).x, 1.0f, 1e-5f);
    EXPECT_NEAR(smooth.Evaluate(0.02f).x, smooth.Evaluate(1.98f).x, 1e-4f) << "symmetric around the seam";
    const auto& rotation = clip->curves[2];
    // Keys written as Euler degrees are sampled as a quaternion in x, y, z, w. At 0.5 the turn is
    // halfway from 0 to 90 degrees, and at 1.5 halfway back on the closing stretch, so both give
    // 45.
    Vector4 q = rotation.Evaluate(0.5f);
    EXPECT_NEAR(Quaternion::Angle({q.x, q.y, q.z, q.w}, Quaternion::Euler(0, 45, 0)), 0, 0.01f);
    q = rotation.Evaluate(1.5f);
    EXPECT_NEAR(Quaternion::Angle({q.x, q.y, q.z, q.w}, Quaternion::Euler(0, 45, 0)), 0, 0.01f)
        << "a looping rotation turns back to its first key";
}

TEST_F(AnimationData, SamplingFromAKeptCursorGivesTheSameBitsAsASearch) {
    // Playback forwards, backwards, jumping, on keys, outside the clip, a stale cursor, and the same
    // time again (as characters playing in step ask it).
    auto loaded = AnimationClip::FromJson(json::parse(R"({ "length": 2, "loop": true, "curves": [
        { "bone": "L", "position": [[0, 0, 0, 0], [0.3, 2, 1, 0], [0.5, -1, 0, 3], [1.2, 4, 0, 0], [1.7, 1, 1, 1]] },
        { "bone": "S", "interpolation": "Smooth",
          "euler": [[0, 0, 10, 0], [0.4, 30, 90, 0], [0.9, -20, 0, 45], [1.5, 0, 180, 10]] } ] })"),
                                          "t");
    ASSERT_TRUE(loaded) << loaded.GetError().message;
    // The last two times compare equal but differ in their bits, which tests the shortcut for a
    // repeated time as well.
    const std::vector<float> times = {0,     0.01f, 0.05f, 0.3f, 0.31f, 0.6f, 0.6f,  0.65f, 1.2f,
                                      1.9f,  2.0f,  2.0f,  0.1f, 1.69f, 0.5f, 0.49f, -1,    5,
                                      0.29f, 0.29f, 1.0f,  1.1f, 1.21f, 1.8f, -0.0f, 0.0f};
    for (const auto& curve : (*loaded)->curves) {
        // The first curve has five keys and the second four, so 99 points past the end of both and
        // must not be used as an index unchecked.
        for (uint32_t stale : {0u, 1u, 3u, 99u}) {
            // Declared outside the loop over the times, so the starting value matters for the
            // first sample and later ones go on from wherever the cursor was left.
            uint32_t cursor = stale;
            for (float t : times) {
                Vector4 searched = curve.Sample(t), kept = curve.Sample(t, cursor);
                // Compared as bytes because == would let 0 and -0 pass as the same.
                EXPECT_EQ(std::memcmp(&searched, &kept, sizeof(Vector4)), 0)
                    << curve.bone << " at " << t << " from cursor " << stale;
            }
        }
        // A time that is not a number once read past the last key; it holds the last one.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        uint32_t cursor = 2;
        EXPECT_EQ(curve.Sample(nan), curve.values.back()) << curve.bone;
        EXPECT_EQ(curve.Sample(nan, cursor), curve.values.back()) << curve.bone;
    }
    // A copy whose keys then change answers from its own keys, not from the answer it was copied with.
    const AnimationClip::Curve& original = (*loaded)->curves[0];
    // Sampling first gives the original an answer for time 0.6 that a copy could wrongly carry
    // along.
    uint32_t cursor = 0;
    (void)original.Sample(0.6f, cursor);
    // The first round goes through copy construction and then assignment from a temporary, the
    // second through plain copy assignment. The target starts as a different curve, so assignment
    // has something to replace.
    for (int assign = 0; assign < 2; ++assign) {
        AnimationClip::Curve copy = (*loaded)->curves[1];
        if (assign)
            copy = original;
        else
            copy = AnimationClip::Curve(original);
        // Time 0.6 lies between key 2 at 0.5 and key 3 at 1.2, so this value counts: x was about
        // -0.29 and becomes about -1.14. An answer left over from the original would show.
        copy.values[2] = copy.values[2] * 2.0f;
        uint32_t c = 0;
        Vector4 searched = copy.Sample(0.6f), kept = copy.Sample(0.6f, c);
        EXPECT_EQ(std::memcmp(&searched, &kept, sizeof(Vector4)), 0) << (assign ? "assigned" : "copied");
    }
}

} // namespace
