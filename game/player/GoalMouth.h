#pragma once

#include "engine/scene/Transform.h"

namespace engine {
template <class T> class TypeBuilder;
}

namespace Vantoro {

/// The four corners of a goal's opening, placed in the scene.
class GoalMouth {
public:
    engine::Transform* PointBottomLeft() const { return _pointBottomLeft.Get(); }
    engine::Transform* PointBottomRight() const { return _pointBottomRight.Get(); }
    engine::Transform* PointTopLeft() const { return _pointTopLeft.Get(); }
    engine::Transform* PointTopRight() const { return _pointTopRight.Get(); }
    void SetCorners(engine::Transform* bottomLeft, engine::Transform* bottomRight, engine::Transform* topLeft,
                    engine::Transform* topRight);

    /// Registers the scene-set corners, which stay private to code.
    static void Reflect(engine::TypeBuilder<GoalMouth>& type);

private:
    engine::Ref<engine::Transform> _pointBottomLeft;
    engine::Ref<engine::Transform> _pointBottomRight;
    engine::Ref<engine::Transform> _pointTopLeft;
    engine::Ref<engine::Transform> _pointTopRight;
};

} // namespace Vantoro
