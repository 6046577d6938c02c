#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {

class Animator;

/// Demo scenes: drives an animator through a scripted list of parameter changes, so every state of a
/// controller shows without game code. Each step acts, then waits; the list loops.
class AnimatorDemoScript : public Component {
public:
    /// One step: `action` is Bool, Float, Int, Trigger (on `parameter`, set to `value`), Play (state
    /// `parameter`), Speed (animator speed `value`) or Home (back to where the object started).
    struct Step {
        std::string action = "Trigger";
        std::string parameter;
        float value = 0;
        float wait = 1;
    };
    /// While a clip event of this name is raised the animator plays at `speed` for `hold` seconds
    /// (how the demo shows pauses that game code asks for in its own scenes).
    struct EventSpeed {
        std::string event;
        float speed = 0;
        float hold = 0.5f;
    };

    std::vector<Step> steps;
    std::vector<EventSpeed> eventSpeeds;
    bool loop = true;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// Clip events heard so far, by name, in order.
    const std::vector<std::string>& heard() const { return _heard; }

private:
    void OnClipEvent(Animator& animator, const AnimationClip::Event& event);
    void Run(const Step& step);

    Ref<Animator> _animator;
    size_t _next = 0;
    float _wait = 0;
    float _holdLeft = 0;
    Vector3 _homePosition;
    Quaternion _homeRotation;
    std::vector<std::string> _heard;
};

} // namespace engine
