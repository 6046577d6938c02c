#pragma once

// Small builders for interface tests: a canvas on a screen of a given size, widgets placed by anchors,
// and pointer gestures fed through engine::Input and whole frames.
#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

#include <string>

namespace ui_test {

inline engine::Canvas* MakeCanvas(int screenW = 1080, int screenH = 1920, float match = 0.5f) {
    engine::Screen::SetSize(screenW, screenH);
    auto* o = engine::SceneObject::Create("Canvas");
    auto* c = o->AddComponent<engine::Canvas>();
    c->matchWidthOrHeight = match;
    return c;
}

/// A child object with a UIRect; `T` (when not UIRect) is added too and returned.
template <class T = engine::UIRect>
T* Add(engine::Component& parent, const std::string& name, engine::Vector2 anchorMin,
       engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size,
       engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* o = engine::SceneObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    auto* r = o->AddComponent<engine::UIRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    r->pivot = pivot;
    if constexpr (std::is_same_v<T, engine::UIRect>)
        return r;
    else
        return o->AddComponent<T>();
}

inline void Frame() {
    engine::Input::BeginFrame();
    engine::Engine::Frame(1.0 / 60.0);
}
inline void Press(float x, float y) {
    engine::Input::BeginFrame();
    engine::Input::PointerDown(x, y);
    engine::Engine::Frame(1.0 / 60.0);
}
inline void Move(float x, float y) {
    engine::Input::BeginFrame();
    engine::Input::PointerMove(x, y);
    engine::Engine::Frame(1.0 / 60.0);
}
inline void Release(float x, float y) {
    engine::Input::BeginFrame();
    engine::Input::PointerUp(x, y);
    engine::Engine::Frame(1.0 / 60.0);
}

} // namespace ui_test
