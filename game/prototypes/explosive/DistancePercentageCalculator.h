#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace ExplosiveShootBall {

class ProgressBar;

/// The rig's progress along the course to the end marker; reaching it wins the run.
class DistancePercentageCalculator : public engine::Component {
public:
    void OnStart() override;
    void OnUpdate() override;

    float MaxDistance() const { return _maxDistance; }

private:
    engine::Vector3 _startPosition, _endPosition;
    engine::Ref<ProgressBar> _progressBar;
    float _maxDistance = 0;
};

} // namespace ExplosiveShootBall
