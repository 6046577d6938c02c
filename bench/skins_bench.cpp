// Putting a skin on a footballer: his model goes, the skin's model (rig, kit pattern, animator, limb
// colliders) is built below him, his ragdoll and animation parts take it up, and the old model is
// removed at the frame's end. A change in the shop must not drop a frame. Target: under 1 ms.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/skins/BallSkinChanger.h"
#include "game/skins/SkinChanger.h"
#include "game/skins/SkinData.h"
#include "game/skins/SkinIconPainter.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace Vantoro;

namespace {

void BM_SkinSwapOnAFootballer(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    auto footballer = Assets::Load<Template>("templates/Footballer.template.json");
    SkinData stripes(Assets::Load<SkinAsset>("data/skins/ZebraStripes.asset.json"));
    SkinData hoops(Assets::Load<SkinAsset>("data/skins/CanaryHoops.asset.json"));
    if (!footballer || !stripes.skinTemplate || !hoops.skinTemplate) {
        state.SkipWithError("the footballer or the skins did not load");
        return;
    }
    SceneObject* player = Instantiate(*footballer);
    auto* changer = player->GetComponent<SkinChanger>();
    bool flip = false;
    for (auto _ : state) {
        changer->ChangeCharacterSkin(flip ? stripes : hoops);
        // The old model goes at the end of the frame: the whole frame is counted (see the frame alone below).
        Engine::Frame(1.0 / 60.0);
        flip = !flip;
    }
    Engine::Reset();
}
BENCHMARK(BM_SkinSwapOnAFootballer)->Unit(benchmark::kMicrosecond);

// The same footballer's frame without a swap, to read the swap's own cost off the figure above.
void BM_FrameOfAFootballer(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    auto footballer = Assets::Load<Template>("templates/Footballer.template.json");
    if (!footballer) {
        state.SkipWithError("the footballer did not load");
        return;
    }
    Instantiate(*footballer);
    for (auto _ : state)
        Engine::Frame(1.0 / 60.0);
    Engine::Reset();
}
BENCHMARK(BM_FrameOfAFootballer)->Unit(benchmark::kMicrosecond);

// A ball skin put on the ball: the patterned model (rig, pattern pieces, animator) is built below it.
void BM_BallSkinSwap(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    auto ball = Assets::Load<Template>("templates/Ball.template.json");
    SkinData stars(Assets::Load<SkinAsset>("data/skins/StarBall.asset.json"));
    SkinData flag(Assets::Load<SkinAsset>("data/skins/FlagBall.asset.json"));
    if (!ball || !stars.skinTemplate || !flag.skinTemplate) {
        state.SkipWithError("the ball or the skins did not load");
        return;
    }
    SceneObject* o = Instantiate(*ball);
    auto* changer = o->GetComponent<BallSkinChanger>();
    bool flip = false;
    for (auto _ : state) {
        changer->Handle_OnNewSkinSelected(flip ? stars : flag);
        Engine::Frame(1.0 / 60.0);
        flip = !flip;
    }
    Engine::Reset();
}
BENCHMARK(BM_BallSkinSwap)->Unit(benchmark::kMicrosecond);

// A shop icon of a ball: its model read, then every pixel of the lit ball coloured by the pattern. Painted
// once per skin, the first time the shop shows it.
void BM_BallIconPaint(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    SkinData flag(Assets::Load<SkinAsset>("data/skins/FlagBall.asset.json"));
    if (!flag.skinTemplate) {
        state.SkipWithError("the skin did not load");
        return;
    }
    for (auto _ : state) {
        auto sprite = SkinIconPainter::Paint(flag);
        benchmark::DoNotOptimize(sprite->pixels().data());
        Engine::Frame(1.0 / 60.0);
    }
    Engine::Reset();
}
BENCHMARK(BM_BallIconPaint)->Unit(benchmark::kMicrosecond);

// The same for a kit, to compare: its model's pieces laid flat.
void BM_KitIconPaint(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    Paths::SetAssetRoot(VANTORO_ASSET_DIR);
    SkinData kit(Assets::Load<SkinAsset>("data/skins/RoyalSash.asset.json"));
    if (!kit.skinTemplate) {
        state.SkipWithError("the skin did not load");
        return;
    }
    for (auto _ : state) {
        auto sprite = SkinIconPainter::Paint(kit);
        benchmark::DoNotOptimize(sprite->pixels().data());
        Engine::Frame(1.0 / 60.0);
    }
    Engine::Reset();
}
BENCHMARK(BM_KitIconPaint)->Unit(benchmark::kMicrosecond);

} // namespace
