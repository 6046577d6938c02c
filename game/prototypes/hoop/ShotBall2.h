#pragma once

#include "engine/scene/Component.h"

/// A second ball marker of the same shape as ShotBall, kept for scenes that carry it.
class ShotBall2 : public engine::Component {
public:
    bool isActive() const { return _isActive; }
    void ChangeActive() { _isActive = true; }

private:
    bool _isActive = false;
};
