// The score bar's markers: lit and dim twins swap at each quarter, one of each per value change.
#include "engine/ui/Slider.h"
#include "game/economy/SliderMileStoneActivator.h"
#include "support/EngineTest.h"

#include <vector>

using namespace engine;
using namespace Vantoro;

namespace {

// A slider with a maximum of 50 drives an activator that holds two marker lists, one lit up and
// one switched off as the value grows. The tests move the slider and count the active objects in
// each list after a change. Each list divides the bar by its own length, and a change moves a list
// by at most one marker, so the path to a value matters as well as the value.
class Milestones : public testing_support::EngineTest {
protected:
    Slider* slider = nullptr;
    SliderMileStoneActivator* activator = nullptr;
    std::vector<SceneObject*> lit, dim;

    // The lists may differ in length. Lit markers start inactive and dim ones start active, so
    // progress raises one count and lowers the other.
    void Make(int litCount, int dimCount) {
        auto* bar = SceneObject::Create("Bar");
        slider = bar->AddComponent<Slider>();
        slider->maxValue = 50;
        activator = bar->AddComponent<SliderMileStoneActivator>();
        for (int i = 0; i < litCount; ++i) {
            lit.push_back(SceneObject::Create("Lit"));
            lit.back()->SetActive(false);
            activator->activeMilesTones.emplace_back(lit.back());
        }
        for (int i = 0; i < dimCount; ++i) {
            dim.push_back(SceneObject::Create("Dim"));
            activator->inactiveMilesTones.emplace_back(dim.back());
        }
        // The listener is wired by hand here; the value changes made by the tests reach the
        // activator through this subscription.
        slider->valueChanged.Add(activator, &SliderMileStoneActivator::ValueChangeListener);
    }
    static int Count(const std::vector<SceneObject*>& list) {
        int n = 0;
        for (auto* o : list)
            n += o->IsActiveSelf();
        return n;
    }
};

TEST_F(Milestones, TakesTheSliderOnItsObject) {
    Make(4, 4);
    EXPECT_EQ(activator->slider.Get(), slider);
}

// Both lists step at the quarters of the bar, where the multiplier rises (13, 25, 38 and 50 events).
TEST_F(Milestones, LitAndDimMarkersSwapAtTheQuarters) {
    Make(4, 4);
    std::vector<int> litAt, dimGoneAt;
    for (int v = 1; v <= 50; ++v) {
        // Counting before and after each step records the exact value at which a marker changed.
        // With four markers the thresholds are 12.5, 25, 37.5 and 50, and the first whole values
        // to reach them are 13, 25, 38 and 50.
        const int l = Count(lit), d = Count(dim);
        slider->SetValue(static_cast<float>(v));
        if (Count(lit) > l) litAt.push_back(v);
        if (Count(dim) < d) dimGoneAt.push_back(v);
    }
    EXPECT_EQ(litAt, (std::vector<int>{13, 25, 38, 50}));
    EXPECT_EQ(dimGoneAt, (std::vector<int>{13, 25, 38, 50}));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NE(lit[i]->IsActiveSelf(), dim[i]->IsActiveSelf()) << "twin " << i;
}

TEST_F(Milestones, TheFirstChangeOnlySetsThresholdsAndAJumpLightsOnePerChange) {
    Make(4, 4);
    // Although 40 is beyond three thresholds, this first change lights nothing. The changes to 41,
    // 42 and 43 then light one marker each, while 44 and 45 add none because the fourth needs 50.
    slider->SetValue(40);
    EXPECT_EQ(Count(lit), 0);
    EXPECT_EQ(Count(dim), 4);
    slider->SetValue(41);
    EXPECT_EQ(Count(lit), 1);
    EXPECT_EQ(Count(dim), 3);
    slider->SetValue(42);
    slider->SetValue(43);
    EXPECT_EQ(Count(lit), 3);
    slider->SetValue(44);
    slider->SetValue(45);
    EXPECT_EQ(Count(lit), 3) << "40 is short of the last quarter";
}

TEST_F(Milestones, UnevenOrEmptyListsAreSafe) {
    // Two dim markers split the bar of 50 into steps of 25, and the empty lit list must not
    // disturb them.
    Make(0, 2);
    for (int v = 1; v <= 50; ++v)
        slider->SetValue(static_cast<float>(v));
    EXPECT_EQ(Count(dim), 0) << "the dim markers vanish at 25 and 50";
    // Going down and up again once the markers are used up must neither bring one back nor run
    // past the end of the list.
    slider->SetValue(10);
    slider->SetValue(50);
    EXPECT_EQ(Count(dim), 0);
}

} // namespace
