#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class Shooter;
class GoalArea;

/// The hoop scene's read-out of score, last shot power and direction, and its reset button.
class GUI2 : public engine::Component {
public:
    engine::Ref<Shooter> shooter;
    engine::Ref<GoalArea> goalArea;
    engine::Ref<engine::Text> textScore, textShotPower, textDirection;
    int tempScore = 0;
    float tempShotPower = 0;
    engine::Vector3 tempShotDir;

    void OnUpdate() override;
    void PushedResetButton();
};
