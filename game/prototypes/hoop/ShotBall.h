#pragma once

#include "engine/scene/Component.h"

/// Marks a ball of the shooters; a touched ball is active and cannot be touched again.
class ShotBall : public engine::Component {
public:
    bool isActive() const { return _isActive; }
    void ChangeActive() { _isActive = true; }

private:
    bool _isActive = false;
};
