#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Vantoro {

class GameManager;

/// Picks which lose screen the lose panels carry: a hit on a defender or an obstacle, the ball out
/// of the play zone, or the ball left without an owner. The screen flow shows and delays the panels;
/// this only chooses the message inside them, so it sits on an object that stays active.
class LoseScreenSelector : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hitScreen;
    engine::Ref<engine::SceneObject> outOfPlayScreen;
    engine::Ref<engine::SceneObject> noOwnerScreen;
    /// The message after a cone or a wall; without one the hit screen serves.
    engine::Ref<engine::SceneObject> obstacleScreen;

    void ShowHitScreen() { Show(hitScreen); }
    void ShowOutOfPlayScreen() { Show(outOfPlayScreen); }
    void ShowNoOwnerScreen() { Show(noOwnerScreen); }
    void ShowObstacleScreen() { Show(obstacleScreen ? obstacleScreen : hitScreen); }

    void OnStart() override;
    void OnDisable() override;

private:
    void Show(const engine::Ref<engine::SceneObject>& screen);
    engine::Ref<GameManager> _listenedTo;
};

} // namespace Vantoro
