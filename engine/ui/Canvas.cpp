/*
 * Works out how many pixels a canvas unit takes and passes layout on to UILayoutPass, which as a
 * friend can fill in the canvas's private results. The canvas is registered with UISystem from
 * OnCreate to OnDestroy. The reflection block at the end exposes the settings, not the results.
 */
#include "engine/ui/Canvas.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UILayoutPass.h"
#include "engine/ui/UISystem.h"

#include <cmath>

namespace engine {

float Canvas::ScaleFor(int w, int h) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0001f ? scaleFactor : 0.0001f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    // Blending logarithms lets doubling and halving cancel out: at twice the reference width and
    // half its height, m = 0.5 takes the middle of 1 and -1, which is 0, so the scale is 1. A
    // plain average would give 1.25.
    float logW = std::log2(static_cast<float>(w) / referenceResolution.x);
    float logH = std::log2(static_cast<float>(h) / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::IsRootCanvas() const {
    // Walks all the way up, not just to the parent; a canvas already being destroyed no longer
    // counts.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && !c->IsDestroying()) return false;
    return true;
}

void Canvas::UpdateLayout() {
    UILayoutPass::Run(*this);
}

bool Canvas::UpdateLayoutIfChanged() {
    if (!UILayoutPass::NeedsRun(*this)) return false;
    UILayoutPass::Run(*this);
    return true;
}

void Canvas::OnCreate() {
    UIBehaviour::OnCreate();
    UISystem::Get().AddCanvas(this);
}

void Canvas::OnDestroy() {
    UISystem::Get().RemoveCanvas(this);
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::CanvasScaleMode);

ENGINE_REFLECT(engine::Canvas) {
    using engine::Canvas;
    type.Field("scaleMode", &Canvas::scaleMode);
    type.Field("referenceResolution", &Canvas::referenceResolution);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    type.Field("scaleFactor", &Canvas::scaleFactor);
    type.Field("sortOrder", &Canvas::sortOrder);
    type.Operation("UpdateLayout", &Canvas::UpdateLayout);
}
