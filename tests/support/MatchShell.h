#pragma once

#include "engine/scene/SceneObject.h"
#include "game/match/GameManager.h"
#include "game/match/GameStarter.h"

namespace testing_support {

/// The match controller's object as the start scene holds it: "Game Manager" with its starter.
inline Vantoro::GameManager* MakeMatchController() {
    auto* shell = engine::SceneObject::Create("Game Manager");
    shell->AddComponent<Vantoro::GameStarter>();
    shell->AddComponent<Vantoro::WinLoseGameStatesHandler>();
    return shell->AddComponent<Vantoro::GameManager>();
}

} // namespace testing_support
