#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// A developer probe: notes each frame whether the W key went down, and does nothing with it.
class ShakeTest : public engine::Component {
public:
    bool WKeyWentDown() const { return _wKeyWentDown; }
    void OnUpdate() override;

private:
    bool _wKeyWentDown = false;
};

} // namespace Vantoro
