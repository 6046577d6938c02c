#pragma once

#include "engine/director/VirtualCamera.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine::samples {

/// Demo scenes: makes each of `cameras` live in turn for `interval` seconds by raising its priority
/// above the others, so the director blends between them.
class VirtualCameraCycler : public Component {
public:
    std::vector<Ref<VirtualCamera>> cameras;
    float interval = 4;
    int livePriority = 20;
    int standbyPriority = 10;

    /// Makes the next camera live now.
    void Next();
    void OnStart() override;
    void OnUpdate() override;

private:
    int _index = -1;
    float _elapsed = 0;
};

} // namespace engine::samples
