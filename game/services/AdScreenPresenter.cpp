/*
 * Builds a full-screen ad out of interface objects and runs it until it is closed. Show creates
 * the canvas, the artwork, the countdown and the close button, then hands the moving parts to an
 * AdScreen component, which refreshes them every frame. A click on the close button leads to
 * AdScreen::Finish, which removes the screen and tells the caller whether the countdown had run
 * out. The small helpers in between create one widget, picture, label or shadow each.
 */
#include "game/services/AdScreenPresenter.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Vantoro {

using namespace engine;

namespace {

/// Counts the ad down in real time (slow motion does not stretch an ad) and closes it.
class AdScreen : public Component {
public:
    AdKind kind = AdKind::Interstitial;
    // Seconds on the unscaled clock, both set by Show; their difference is the length of the
    // countdown.
    double startedAt = 0, endsAt = 0;
    Ref<Text> countdown;
    Ref<Image> bar;
    Ref<Button> close;
    Ref<Image> closeImage;
    // Empty once Finish has run, which is how a second call is recognised.
    std::function<void(bool)> onClosed;

    void OnUpdate() override {
        const double left = endsAt - Time::unscaledTimeAsDouble();
        if (countdown) countdown->text = AdScreenPresenter::CountdownText(kind, left);
        if (bar) {
            // The bar fills as time passes: with 10 s in all and 4 s left it stands at 1 - 4/10 =
            // 0.6. A length of zero counts as full and avoids the division, and the clamp holds
            // the bar at 1 after the end.
            const double length = endsAt - startedAt;
            bar->fillAmount =
                length <= 0 ? 1.0f : static_cast<float>(std::clamp(1.0 - left / length, 0.0, 1.0));
        }
        const bool closable = kind == AdKind::Rewarded || left <= 0;
        if (close) close->SetInteractable(closable);
        if (closeImage) closeImage->color.a = closable ? 1.0f : 0.25f;
    }
    void Finish() {
        if (!onClosed) return;
        // Moved out and cleared first, so a repeated click cannot report twice and the callback no
        // longer depends on this component, whose object is destroyed before it is called.
        auto done = std::move(onClosed);
        onClosed = nullptr;
        Destroy(&sceneObject());
        // A 10 s ad closed after 3 s reports false; closed at 10 s or later it reports true.
        done(Time::unscaledTimeAsDouble() >= endsAt);
    }
};

// With both anchors on one point, size is the widget's own size. With anchors from {0, 0} to {1,
// 1} it is added to the parent's size, so {0, 0} fills the parent and {-50, -50} makes the cross
// 100 wide inside its 150 wide button.
SceneObject* Widget(const char* name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos,
                    Vector2 size) {
    SceneObject* o = SceneObject::Create(name);
    o->transform().SetParent(&parent, false);
    auto* r = o->AddComponent<UIRect>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

SceneObject* Centred(const char* name, Transform& parent, Vector2 pos, Vector2 size) {
    return Widget(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// Pictures let touches through unless hit is set; Show sets it for the backdrop and the close
// button.
Image* Picture(SceneObject* o, const char* sprite, Color color, bool hit = false) {
    auto* i = o->AddComponent<Image>();
    i->sprite = Sprite::Get(sprite);
    i->color = color;
    i->raycastTarget = hit;
    return i;
}

Text* Label(SceneObject* o, const std::string& text, float fontSize, Color color, bool bold = true) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

void Drop(SceneObject* o, float distance) {
    auto* s = o->AddComponent<Shadow>();
    s->effectColor = Color(0, 0, 0, 0.45f);
    s->effectDistance = {0, -distance};
}

} // namespace

std::string AdScreenPresenter::CountdownText(AdKind kind, double secondsLeft) {
    // Rounded up, so 2.1 s left reads 3 and the closing line appears only when no time is left. A
    // negative rest, once the countdown is over, gives that line too.
    const int seconds = static_cast<int>(std::ceil(secondsLeft));
    if (kind == AdKind::Rewarded)
        return seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned!\nTap X to collect";
    return seconds > 0 ? "You can close the ad in " + std::to_string(seconds) : "Tap X to continue";
}

void AdScreenPresenter::Show(AdKind kind, double countdownSeconds, std::function<void(bool)> onClosed) {
    SceneObject* root = SceneObject::Create("Ad Screen");
    // The screen outlives a scene change while the ad is open; Finish is what removes it.
    DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = 1000; // above every screen of the game
    root->AddComponent<UIRect>();
    Transform& t = root->transform();

    // Opaque, and it takes every touch: nothing of the game shows through or reacts below it.
    Picture(Widget("Backdrop", t, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "ui/white", Color(0.05f, 0.08f, 0.2f, 1),
            true);
    Picture(Centred("Glow", t, {0, 260}, {1400, 1400}), "ui/glow", Color(1.0f, 0.82f, 0.25f, 0.35f));

    SceneObject* badge = Widget("Badge", t, {0, 1}, {0, 1}, {230, -110}, {380, 96});
    Picture(badge, "ui/pill", Color(1.0f, 0.62f, 0.1f))->imageType = ImageType::Sliced;
    Label(Widget("Label", badge->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}),
          kind == AdKind::Rewarded ? "REWARDED" : "AD", 44, Color::white());

    SceneObject* title = Centred("Title", t, {0, 640}, {1040, 200});
    Label(title, "NEW SKINS!", 124, Color(1.0f, 0.85f, 0.2f));
    Drop(title, 8);
    Picture(Centred("Chest", t, {0, 200}, {620, 620}), "ui/chest_open", Color::white())->preserveAspect =
        true;
    Label(Centred("Offer", t, {0, -230}, {980, 200}),
          "New kits and balls for your team\nin the Vantoro skin shop", 56, Color::white(), false);

    SceneObject* track = Centred("Track", t, {0, -450}, {820, 36});
    Picture(track, "ui/white", Color(1, 1, 1, 0.18f));
    Image* bar = Picture(Widget("Bar", track->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "ui/white",
                         Color(0.3f, 0.85f, 0.45f));
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0;
    SceneObject* line = Centred("Countdown", t, {0, -590}, {1040, 170});
    // Left empty here; the OnUpdate call at the end of Show writes the first text.
    Text* countdown = Label(line, "", 58, Color(0.75f, 0.9f, 1.0f));
    Drop(line, 5);

    SceneObject* closeObj = Widget("Close", t, {1, 1}, {1, 1}, {-120, -120}, {150, 150});
    Picture(closeObj, "ui/circle", Color(0, 0, 0, 0.55f), true);
    auto* close = closeObj->AddComponent<Button>();
    Image* cross = Picture(Widget("Cross", closeObj->transform(), {0, 0}, {1, 1}, {0, 0}, {-50, -50}),
                           "ui/close", Color::white());

    auto* ad = root->AddComponent<AdScreen>();
    ad->kind = kind;
    ad->startedAt = Time::unscaledTimeAsDouble();
    ad->endsAt = ad->startedAt + countdownSeconds;
    ad->countdown = countdown;
    ad->bar = bar;
    ad->close = close;
    ad->closeImage = cross;
    ad->onClosed = std::move(onClosed);
    // The listener holds a Ref instead of the raw pointer, so a click that arrives after the
    // screen is gone does nothing.
    Ref<AdScreen> ref(ad);
    close->clicked.AddListener(ad, std::function<void()>([ref] {
                                   if (ref) ref->Finish();
                               }));
    // Called once by hand so the screen starts with its text in place and, for an interstitial
    // with time to run, with the close button disabled.
    ad->OnUpdate();
}

void AdScreenPresenter::Install() {
    // Each call of the factory makes a new presenter; it keeps no state, as a running ad lives in
    // its own AdScreen.
    AdPresenter::SetWindowFactory([] { return std::make_shared<AdScreenPresenter>(); });
}

} // namespace Vantoro
