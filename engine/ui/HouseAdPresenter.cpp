/*
 * Builds a full-screen ad from interface widgets and reports through a callback whether it was
 * watched to the end. Show creates the root, its widgets and a HouseAd component, which then
 * updates the countdown and close button on its own. A click on the button leads to Finish, which
 * destroys the root and hands over the result. A static initialiser at the end installs the
 * presenter as the window factory.
 */
#include "engine/ui/HouseAdPresenter.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

namespace {

/// Counts the ad down in real time (a paused or slowed game does not stretch an ad) and closes it.
class HouseAd : public Component {
public:
    // Deadline in seconds on the Time::unscaledTime() clock; Show sets it before the first
    // OnUpdate.
    double endsAt = 0;
    Ref<Text> countdown;
    Ref<Button> close;
    std::function<void(bool)> onClosed;

    void OnUpdate() override {
        double left = endsAt - Time::unscaledTime();
        bool over = left <= 0;
        // Rounding up shows 1 while 0.2 seconds remain, so the count does not reach 0 before the
        // closing text replaces it.
        if (countdown)
            countdown->text = over ? "Thanks for watching!"
                                   : fmt::format("Reward in {}", static_cast<int>(std::ceil(left)));
        if (close) close->SetInteractable(over);
    }
    // The callback is moved to a local and the member cleared first, so a repeated or nested call
    // returns at once and the callback runs at most once. The local also outlives whatever Destroy
    // does to this component.
    void Finish(bool watched) {
        if (!onClosed) return;
        auto done = std::move(onClosed);
        onClosed = nullptr;
        Destroy(&sceneObject());
        done(watched);
    }
};

SceneObject* Widget(const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                    Vector2 size) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetParent(&parent, false);
    auto* r = o->AddComponent<UIRect>();
    // Equal anchors pin the widget to a point of the parent, with sizeDelta as its size. Anchors
    // {0, 0} and {1, 1} with a zero size stretch it over the whole parent, as the backdrop does.
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

Text* Label(const char* name, Transform& parent, Vector2 pos, Vector2 size, const std::string& text,
            float fontSize, Color color) {
    auto* t = Widget(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->fontStyle = FontStyle::Bold;
    t->alignment = TextAnchor::MiddleCenter;
    // Labels are left out of pointer hits, so they do not catch clicks meant for a widget beneath.
    t->raycastTarget = false;
    return t;
}

} // namespace

void HouseAdPresenter::Show(AdKind kind, double countdownSeconds,
                            std::function<void(bool watchedToEnd)> onClosed) {
    SceneObject* root = SceneObject::Create("House Ad");
    // Keeps the ad, and with it the pending callback, alive across a scene change.
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = 1000; // above every screen of the game
    root->AddComponent<UIRect>();
    Transform& t = root->transform();

    auto* backdrop = Widget("Backdrop", t, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>();
    backdrop->sprite = Sprite::Get("ui/gradient");
    backdrop->color = Color(0.06f, 0.09f, 0.22f, 0.97f);

    Label("Badge", t, {0, 760}, {900, 90}, kind == AdKind::Rewarded ? "REWARDED AD" : "ADVERTISEMENT", 44,
          Color(1.0f, 0.62f, 0.1f));
    Label("Title", t, {0, 560}, {1000, 180}, "NEW SKINS!", 130, Color(1.0f, 0.85f, 0.2f));
    auto* chest = Widget("Chest", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {560, 560})->AddComponent<Image>();
    chest->sprite = Sprite::Get("ui/chest_open");
    chest->preserveAspect = true;
    chest->raycastTarget = false;
    // Label makes bold text, so this one is set back to normal afterwards.
    Label("Offer", t, {0, -260}, {1000, 200},
          "Dress your team in new kits and\nballs in the Vantoro skin shop", 46, Color::white())
        ->fontStyle = FontStyle::Normal;
    Text* countdown = Label("Countdown", t, {0, -480}, {900, 90}, "", 52, Color(0.6f, 0.85f, 1.0f));

    SceneObject* closeObj = Widget("Close", t, {1, 1}, {1, 1}, {-110, -130}, {140, 140});
    auto* closeImage = closeObj->AddComponent<Image>();
    closeImage->sprite = Sprite::Get("ui/close");
    auto* close = closeObj->AddComponent<Button>();

    auto* ad = root->AddComponent<HouseAd>();
    ad->endsAt = Time::unscaledTime() + countdownSeconds;
    ad->countdown = countdown;
    ad->close = close;
    ad->onClosed = std::move(onClosed);
    Ref<HouseAd> ref(ad);
    // The listener holds a Ref and tests it, since the ad may be gone when it runs. It compares
    // the time itself rather than relying on the button's state.
    close->clicked.AddListener(ad, std::function<void()>([ref] {
                                   if (ref) ref->Finish(Time::unscaledTime() >= ref->endsAt);
                               }));
    // Fills the empty countdown text and sets the button's state at once, without waiting for the
    // next update. The fields above have to be set by then.
    ad->OnUpdate();
}

namespace {
// The variable exists for its initialiser, which registers the factory without an explicit call
// from elsewhere. Each factory call makes a new presenter.
const bool g_installed = [] {
    AdPresenter::SetWindowFactory([] { return std::make_shared<HouseAdPresenter>(); });
    return true;
}();
} // namespace

} // namespace engine
