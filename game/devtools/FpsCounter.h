#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/RichText.h"

/// Shows the frame rate, averaged over about a second, as "59 FPS".
class FpsCounter : public engine::Component {
public:
    static constexpr float SampleTime = 1.0f;

    engine::Ref<engine::RichText> fpsText;

    void OnUpdate() override;

private:
    float _elapsedTime = 0;
    int _framesPassed = 0;
};
