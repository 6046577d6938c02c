// The controller-less clip player: it moves the object itself (bone ".") or a child by path, holds
// the last pose of a one-shot clip and wraps a looping one.
#include "engine/animation/Animation.h"
#include "support/EngineTest.h"

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Plays a one-second clip on a chain of three objects, Rig, Arm and Hand, once as a one-shot and
// once looping. Clip() parses the same curves for both and sets the loop flag afterwards; the test
// then reads the transforms at the start, at 0.5 s and at 1.25 s, past the clip's end.
class AnimationPlayer : public testing_support::EngineTest {
protected:
    std::shared_ptr<AnimationClip> Clip(bool loop) {
        const auto j = nlohmann::json::parse(R"({ "length": 1, "curves": [
            { "bone": ".", "position": [[0, 0, 0, 0], [1, 0, 0, 10]] },
            { "bone": "Arm/Hand", "euler": [[0, 0, 0, 0], [1, 0, 90, 0]] } ] })");
        auto clip = AnimationClip::FromJson(j, "test clip");
        EXPECT_TRUE(clip) << clip.GetError().message;
        // The expectation above records a failure but does not stop, so this return keeps the
        // lines below from dereferencing an empty result.
        if (!clip) return nullptr;
        (*clip)->loop = loop;
        return *clip;
    }
};

TEST_F(AnimationPlayer, MovesTheObjectAndAChildByPathAndHoldsOrWrapsAtTheEnd) {
    for (bool loop : {false, true}) {
        Engine::Reset();
        auto* root = SceneObject::Create("Rig");
        auto* arm = SceneObject::Create("Arm");
        arm->transform().SetParent(&root->transform(), false);
        auto* hand = SceneObject::Create("Hand");
        hand->transform().SetParent(&arm->transform(), false);
        auto* player = root->AddComponent<Animation>();
        player->Play(Clip(loop));
        EXPECT_FLOAT_EQ(root->transform().localPosition().z, 0) << "the first pose is applied at once";
        RunSeconds(0.5);
        EXPECT_NEAR(root->transform().localPosition().z, 5, 0.2f);
        EXPECT_NEAR(hand->transform().localEulerAngles().y, 45, 2);
        RunSeconds(0.75);
        if (loop) {
            EXPECT_TRUE(player->IsPlaying());
            // 0.5 + 0.75 = 1.25 s wraps to 0.25 s, a quarter of the way to 10.
            EXPECT_NEAR(root->transform().localPosition().z, 2.5f, 0.2f) << "wrapped round";
        } else {
            EXPECT_FALSE(player->IsPlaying());
            EXPECT_FLOAT_EQ(root->transform().localPosition().z, 10) << "the last pose stays";
        }
    }
}

} // namespace
