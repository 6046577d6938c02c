// Putting a skin on a footballer: his model goes, the skin's model (rig, kit pattern, animator, limb
// colliders) is built below him, his ragdoll and animation parts take it up, and the old model is
// removed at the frame's end. A change in the shop must not drop a frame. Target: under 1 ms.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/skins/SkinChanger.h"
#include "game/skins/SkinData.h"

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
        World::Get().EndOfFrame();
        flip = !flip;
    }
    Engine::Reset();
}
BENCHMARK(BM_SkinSwapOnAFootballer)->Unit(benchmark::kMicrosecond);

} // namespace
