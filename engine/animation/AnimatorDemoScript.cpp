/*
 * Drives an animator through a list of timed steps and lets clip events change its speed for a
 * while. Starting finds the animator, records its resting place and subscribes to its clip events;
 * each update then counts down the hold and the wait and passes due steps to the runner. Events
 * and Speed steps write the same animator speed, so the latest write wins.
 */
#include "engine/animation/AnimatorDemoScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"

namespace engine {

void AnimatorDemoScript::OnStart() {
    Animator* a = GetComponent<Animator>();
    if (!a) a = GetComponentInChildren<Animator>();
    ENGINE_REQUIRE(a, Warning, "AnimatorDemoScript on {}: no animator to drive", sceneObject().name());
    _animator = a;
    // Taken before any step runs, so a Home step can undo the travel added since.
    _homePosition = a->transform().localPosition();
    _homeRotation = a->transform().localRotation();
    a->onClipEvent.Add(this, &AnimatorDemoScript::OnClipEvent);
}

void AnimatorDemoScript::OnDestroy() {
    if (_animator) _animator->onClipEvent.RemoveAll(this);
}

void AnimatorDemoScript::OnClipEvent(Animator& animator, const AnimationClip::Event& event) {
    _heard.push_back(event.function);
    // The scan does not stop at a match: if two entries name one event, the later one sets both
    // speed and hold.
    for (const auto& e : eventSpeeds)
        if (e.event == event.function) {
            animator.speed = e.speed;
            _holdLeft = e.hold;
        }
}

void AnimatorDemoScript::Run(const Step& s) {
    Animator& a = *_animator;
    if (s.action == "Bool")
        a.SetBool(s.parameter, s.value != 0);
    else if (s.action == "Float")
        a.SetFloat(s.parameter, s.value);
    else if (s.action == "Int")
        a.SetInteger(s.parameter, static_cast<int>(s.value));
    else if (s.action == "Trigger")
        a.SetTrigger(s.parameter);
    else if (s.action == "Play")
        a.Play(s.parameter);
    else if (s.action == "Speed")
        a.speed = s.value;
    else if (s.action == "Home") {
        a.transform().SetLocalPosition(_homePosition);
        a.transform().SetLocalRotation(_homeRotation);
    } else
        Log::Warningf("AnimatorDemoScript on {}: unknown action \"{}\"", sceneObject().name(), s.action);
}

void AnimatorDemoScript::OnUpdate() {
    if (!_animator || steps.empty()) return;
    const float dt = Time::deltaTime();
    // The end of a hold sets the speed to 1, not to its value before the event. A hold of 0 never
    // enters this branch.
    if (_holdLeft > 0 && (_holdLeft -= dt) <= 0) _animator->speed = 1;
    _wait -= dt;
    // A zero wait runs the next step in the same frame (each step at most once a frame).
    for (size_t guard = 0; _wait <= 0 && guard < steps.size(); ++guard) {
        if (_next >= steps.size()) {
            if (!loop) return;
            _next = 0;
        }
        const Step& s = steps[_next++];
        Run(s);
        if (!_animator) return;
        // Adding to the remainder keeps the script on time: a step run at -0.02 with a wait of 1
        // leaves 0.98. Negative waits count as zero.
        _wait += s.wait > 0 ? s.wait : 0;
    }
}

} // namespace engine

ENGINE_REFLECT(engine::AnimatorDemoScript::Step) {
    using S = engine::AnimatorDemoScript::Step;
    type.Field("action", &S::action);
    type.Field("parameter", &S::parameter);
    type.Field("value", &S::value);
    type.Field("wait", &S::wait);
}

ENGINE_REFLECT(engine::AnimatorDemoScript::EventSpeed) {
    using E = engine::AnimatorDemoScript::EventSpeed;
    type.Field("event", &E::event);
    type.Field("speed", &E::speed);
    type.Field("hold", &E::hold);
}

ENGINE_REFLECT(engine::AnimatorDemoScript) {
    using D = engine::AnimatorDemoScript;
    type.Field("steps", &D::steps);
    type.Field("eventSpeeds", &D::eventSpeeds);
    type.Field("loop", &D::loop);
}
