#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Vantoro {

class GameManager;

/// After a catch the new carrier stands until the player touches the screen: this shows a hint
/// saying so while the match is on and the carrier waits for his first touch, and hides it as he
/// runs.
class CatchTapHint : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hint;

    bool Showing() const { return hint && hint->IsActiveSelf(); }

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void Started() { _started = true; }
    bool _started = false;
    engine::Ref<GameManager> _match;
};

} // namespace Vantoro
