#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Vantoro {

/// The persistent trophy count. A trophy taken on the pitch counts when the level is won; a lost or
/// abandoned run forgets it (the mark is cleared at each load of the start scene and once counted).
class Trophy : public engine::Component {
public:
    static inline engine::Event<> OnTrophyNumberChanged;
    /// The persistent count, as saved under "Trophy".
    static inline int trophies = 0;

    static int CollectedTrophies() { return trophies; }
    static bool IsTrophyCallected() { return _isTrophyCallected; }
    /// A trophy was taken in this run.
    static void OnCollectingTrophy() { _isTrophyCallected = true; }
    /// The big chest was opened: the count starts again from 0.
    static void ChestOpened();
    void Handle_LevelEnded();
    /// Forgets the static state (tests start as a new process would).
    static void ResetStatics();

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

private:
    static void Save();
    static inline bool _isTrophyCallected = false;
};

} // namespace Vantoro
