#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace ExplosiveShootBall {

/// A filled bar with an optional percentage label.
class ProgressBar : public engine::Component {
public:
    float MaxValue = 100;
    float Value = 100;
    engine::Ref<engine::Text> ValueText;
    engine::Ref<engine::Image> m_Image;

    void OnUpdate() override;
};

} // namespace ExplosiveShootBall
