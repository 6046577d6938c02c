#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// Marker beside the match controller: while it lives, the first touch may start the match.
class GameStarter : public engine::Component {
public:
    void StartGame() {}
};

/// Marker beside the match controller; nothing uses it further.
class WinLoseGameStatesHandler : public engine::Component {};

/// Keeps the first copy of a named object alive across scene loads; later copies remove themselves.
class DontDestroy : public engine::Component {
public:
    void OnStart() override;
};

} // namespace Vantoro
