#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

/// Places its interface element once at start (and can hide it then).
class UIPositionSetter : public engine::Component {
public:
    bool SetToVectorZero = false;
    bool DisableOnStart = false;
    engine::Vector3 positionToSet;

    void OnStart() override;
};
