// The game's static events start empty in every new context: a listener of the last run must not
// hear what this run raises, whether the old context is gone or still waits underneath.
#include "game/economy/ScoreSystem.h"
#include "game/economy/Trophy.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/events/CurrencyChanged.h"
#include "game/match/LeagueSystem.h"
#include "game/match/LevelSystem.h"
#include "game/player/Ball.h"
#include "game/prototypes/sandbox/ExplosiveShoot.h"
#include "game/skins/SkinManager.h"
#include "support/EngineTest.h"

#include <functional>

using namespace engine;

// Named, not anonymous: the test files compile in batches and their helpers must not clash.
namespace game_statics_test {

int heard = 0;
void HearCurrency(const CommonUI::Events::CurrencyChanged&) {
    ++heard;
}
void HearInt(int) {
    ++heard;
}
void HearSkinId(std::int32_t) {
    ++heard;
}
void HearOwner(Transform*) {
    ++heard;
}
void HearSwipe(SwipeData) {
    ++heard;
}
void Hear() {
    ++heard;
}

struct StaticEvent {
    const char* name;
    std::function<void()> listen, raise;
};

const std::vector<StaticEvent>& Events() {
    using namespace Vantoro;
    static const std::vector<StaticEvent> events = {
        {"EventManager",
         [] { CommonUI::EventManager::AddListener<CommonUI::Events::CurrencyChanged>(&HearCurrency); },
         [] { CommonUI::EventManager::Broadcast(CommonUI::Events::CurrencyChanged{}); }},
        {"ScoreSystem::scoreChanged", [] { ScoreSystem::scoreChanged.Add(&HearInt); },
         [] { ScoreSystem::AddScore(ScoreData(ScoreType::Goal)); }},
        {"LevelSystem::SceneLoadedAsync", [] { LevelSystem::SceneLoadedAsync.Add(&Hear); },
         [] { LevelSystem::SceneLoadedAsync.Invoke(); }},
        {"Ball::onBallChangeOwner", [] { Ball::onBallChangeOwner.Add(&HearOwner); },
         [] { Ball::onBallChangeOwner.Invoke(nullptr); }},
        {"Ball::onBallShot", [] { Ball::onBallShot.Add(&Hear); }, [] { Ball::onBallShot.Invoke(); }},
        {"LeagueSystem::LevelEnded", [] { LeagueSystem::LevelEnded.Add(&Hear); },
         [] { LeagueSystem::LevelEnded.Invoke(); }},
        {"Trophy::OnTrophyNumberChanged", [] { Trophy::OnTrophyNumberChanged.Add(&Hear); },
         [] { Trophy::OnTrophyNumberChanged.Invoke(); }},
        {"SkinManager::onNewSkinBought", [] { SkinManager::onNewSkinBought.Add(&HearSkinId); },
         [] { SkinManager::onNewSkinBought.Invoke(3); }},
        {"ExplosiveShoot::OnSwipe", [] { ExplosiveShoot::OnSwipe.Add(&HearSwipe); },
         [] { ExplosiveShoot::OnSwipe.Invoke(SwipeData{}); }},
        {"ExplosiveShoot::OnSwipeEnd", [] { ExplosiveShoot::OnSwipeEnd.Add(&Hear); },
         [] { ExplosiveShoot::OnSwipeEnd.Invoke(); }},
    };
    return events;
}

class GameStatics : public testing_support::EngineTest {};

TEST_F(GameStatics, AListenerOfOneContextDoesNotHearEventsRaisedAfterANewContextIsMade) {
    for (const StaticEvent& e : Events()) {
        SCOPED_TRACE(e.name);
        heard = 0;
        e.listen();
        e.raise();
        ASSERT_EQ(heard, 1) << "the listener must hear its own context's event";
        {
            Context next; // nested: the test's context is still there underneath
            e.raise();
            EXPECT_EQ(heard, 1);
        }
        e.listen();
        NewContext(); // in place of the old one, as the next level played gets
        e.raise();
        EXPECT_EQ(heard, 1);
    }
}

} // namespace game_statics_test
