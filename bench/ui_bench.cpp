// Interface cost per frame: layout and draw-list building of a 200-widget screen with 50 text labels
// (25 list rows of a background, an icon, a flag, a badge, a bar, a star and two labels), no GPU. An
// unchanged screen keeps its layout and list (the first two); the forced pass is what every frame cost
// before that, and what a frame costs when something changed.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FlagDescription.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

using namespace engine;

namespace {

template <class T> T* Child(Component& parent, const char* name, Vector2 size) {
    auto* o = SceneObject::Create(name);
    o->transform().SetParent(&parent.transform(), false);
    o->AddComponent<UIRect>()->sizeDelta = size;
    return o->AddComponent<T>();
}

/// 200 widgets: 25 rows of 8, two of them labels.
std::vector<Text*> BuildScreen() {
    Log::SetEcho(false);
    Engine::Reset();
    Screen::SetSize(1080, 1920);
    auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    auto* list = Child<VerticalLayoutGroup>(*canvas, "List", {0, 0});
    list->GetComponent<UIRect>()->Stretch();
    list->childControlWidth = list->childControlHeight = true;
    list->spacing = 6;
    FlagDescription flag;
    flag.stripes = FlagStripes::Vertical;
    flag.colors = {*Color::FromHex("#009246"), Color::white(), *Color::FromHex("#ce2b37")};
    std::vector<Text*> labels;
    for (int i = 0; i < 25; ++i) {
        auto* row = Child<Image>(*list, "Row", {0, 0});
        row->SetSpriteByName("ui/rounded");
        row->imageType = ImageType::Sliced;
        auto* layout = row->sceneObject().AddComponent<HorizontalLayoutGroup>();
        layout->childControlWidth = layout->childControlHeight = true;
        layout->childForceExpandWidth = false;
        layout->padding = {12, 12, 8, 8};
        layout->spacing = 10;
        auto* icon = Child<Image>(*row, "Icon", {64, 64});
        icon->SetSpriteByName("ui/coin");
        icon->preserveAspect = true;
        auto* f = Child<Image>(*row, "Flag", {84, 56});
        f->SetFlag(flag);
        auto* name = Child<Text>(*row, "Name", {0, 0});
        name->text = fmt::format("Player number {}", i + 1);
        name->fontSize = 34;
        name->alignment = TextAnchor::MiddleLeft;
        name->sceneObject().AddComponent<LayoutElement>()->flexibleWidth = 1;
        auto* score = Child<Text>(*row, "Score", {0, 0});
        score->text = fmt::format("{:L}", 98000 - i * 731);
        score->fontSize = 34;
        score->fontStyle = FontStyle::Bold;
        score->alignment = TextAnchor::MiddleRight;
        auto* badge = Child<Image>(*row, "Badge", {48, 48});
        badge->SetSpriteByName("ui/circle");
        auto* bar = Child<Image>(*row, "Bar", {120, 20});
        bar->SetSpriteByName("ui/pill");
        bar->imageType = ImageType::Filled;
        bar->fillMethod = FillMethod::Horizontal;
        bar->fillAmount = (i % 10) / 10.0f;
        auto* star = Child<Image>(*row, "Star", {48, 48});
        star->SetSpriteByName("ui/star");
        labels.push_back(name);
        labels.push_back(score);
    }
    UISystem::Get().BuildDrawList(); // glyphs rendered into the atlas once
    return labels;
}

void BM_LayoutAndDrawList(benchmark::State& state) {
    BuildScreen();
    for (auto _ : state)
        benchmark::DoNotOptimize(UISystem::Get().BuildDrawList().vertices.data());
    const auto& list = UISystem::Get().drawList();
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
    state.counters["batches"] = static_cast<double>(list.batches.size());
    Engine::Reset();
}
BENCHMARK(BM_LayoutAndDrawList)->Unit(benchmark::kMicrosecond);

void BM_LayoutOnly(benchmark::State& state) {
    BuildScreen();
    for (auto _ : state)
        UISystem::Get().LayoutAll();
    Engine::Reset();
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMicrosecond);

// A pass and a list made anew every time, as if everything had changed.
void BM_ForcedLayoutAndDrawList(benchmark::State& state) {
    BuildScreen();
    UIDrawList list;
    for (auto _ : state) {
        auto canvases = UISystem::Get().RootCanvases();
        for (Canvas* c : canvases)
            c->UpdateLayout();
        UIRenderer::Build(canvases, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    Engine::Reset();
}
BENCHMARK(BM_ForcedLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// The worst case: every label changes every frame (counters ticking), so every text is laid out anew.
void BM_AllLabelsChanging(benchmark::State& state) {
    auto labels = BuildScreen();
    int tick = 0;
    for (auto _ : state) {
        ++tick;
        for (size_t i = 0; i < labels.size(); ++i)
            labels[i]->text = fmt::format("{}", 100000 + tick * 7 + static_cast<int>(i));
        benchmark::DoNotOptimize(UISystem::Get().BuildDrawList().vertices.data());
    }
    Engine::Reset();
}
BENCHMARK(BM_AllLabelsChanging)->Unit(benchmark::kMicrosecond);

} // namespace
