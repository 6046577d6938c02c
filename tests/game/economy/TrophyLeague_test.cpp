// Trophies belong to the regular league: in the endless league a placed trophy leaves at start.
#include "engine/physics/SphereCollider.h"
#include "game/economy/TrophyCollectable.h"
#include "tests/game/match/LeagueTest.h"

using namespace engine;
using namespace Vantoro;
using TrophiesInTheLeague = LeagueTesting::LeagueTest;

namespace {

// Each case starts from a fresh run, saves a country and level together with this same league
// record, and starts the scene before placing a trophy. Both cases use level 4, so the country
// alone decides whether the trophy is still there two frames later.
const InfiniteLeagueSaveData kPass{1, 2, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 2};

TEST_F(TrophiesInTheLeague, ATrophyIsRemovedAtStartOnlyInTheEndlessLeague) {
    struct Case {
        const char* what;
        int country, level;
        bool stays;
    } cases[] = {{"first country", 0, 4, true}, {"endless league", 3, 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshRun();
        SavePlace(c.country, c.level);
        CommonUI::SaveSystem::Save("InfiniteLeague", kPass);
        ASSERT_NE(StartScene(), nullptr);
        auto* trophy = SceneObject::Create("Trophy");
        trophy->SetTag("Trophy");
        trophy->AddComponent<SphereCollider>()->isTrigger = true;
        trophy->AddComponent<TrophyCollectable>();
        // The reference turns false once the object is destroyed, whereas the raw pointer could
        // not be tested after that.
        Ref<SceneObject> alive = trophy;
        RunFrames(2);
        EXPECT_EQ(static_cast<bool>(alive), c.stays);
    }
}

} // namespace
