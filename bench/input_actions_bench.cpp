// Cost of one frame's action evaluation: every enabled action reads its bindings on every pad.
#include "engine/app/Engine.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {
// Measures InputSystem::Update while a virtual pad moves, for action sets of 1 and 16 maps.
// MakeSet builds the set from JSON, the benchmark attaches a counting listener to every action and
// enables the set, and each iteration writes new stick and trigger values before the update reads
// them.
std::unique_ptr<InputActionAsset> MakeSet(int maps) {
    nlohmann::json j;
    j["maps"] = nlohmann::json::array();
    // The doubled braces are fmt's escape for literal ones; only Map{} takes the number. Each map
    // adds 4 actions and 5 bindings, Move having two, so 16 maps give 64 actions and 80 bindings.
    for (int m = 0; m < maps; ++m)
        j["maps"].push_back(nlohmann::json::parse(fmt::format(R"({{"name": "Map{}",
          "actions": [{{"name": "Move", "type": "PassThrough", "expectedControlType": "Vector2"}},
                      {{"name": "Look", "type": "Value", "expectedControlType": "Vector2"}},
                      {{"name": "Up", "type": "Value", "expectedControlType": "Axis"}},
                      {{"name": "Kick", "type": "Button"}}],
          "bindings": [{{"action": "Move", "path": "<Gamepad>/leftStick"}},
                       {{"action": "Move", "path": "<Gamepad>/dpad"}},
                       {{"action": "Look", "path": "<Gamepad>/rightStick"}},
                       {{"action": "Up", "path": "<Gamepad>/rightTrigger"}},
                       {{"action": "Kick", "path": "<Gamepad>/buttonSouth"}}]}})",
                                                              m)));
    auto set = InputActionAsset::FromJson(j, "bench");
    return set ? std::move(*set) : nullptr;
}

// Actions per frame = 4 x maps; the sticks move every frame, so performed fires on the stick actions.
void BM_EvaluateActions(benchmark::State& state) {
    auto set = MakeSet(static_cast<int>(state.range(0)));
    int performed = 0;
    for (auto& m : set->actionMaps())
        for (auto& a : m->actions())
            a->performed.AddListener(&performed, [&](const InputAction::CallbackContext&) { ++performed; });
    set->Enable();
    Gamepad& pad = Gamepad::Virtual();
    pad.SetConnected(true);
    float t = 0;
    for (auto _ : state) {
        // A small step in angle keeps both sticks on the unit circle and changes them each frame:
        // at t = 0.01 the left stick is about (0.01, 1). The trigger swings between 0 and 1,
        // starting near 0.505.
        t += 0.01f;
        pad.SetStick(GamepadControl::LeftStick, {std::sin(t), std::cos(t)});
        pad.SetStick(GamepadControl::RightStick, {std::cos(t), std::sin(t)});
        pad.SetTrigger(GamepadControl::RightTrigger, 0.5f + 0.5f * std::sin(t));
        InputSystem::Update();
    }
    benchmark::DoNotOptimize(performed);
    state.counters["actions"] = static_cast<double>(InputSystem::enabledActionCount());
    // The listeners hold a reference to performed, so the set goes while that local is still
    // alive, and before the engine is reset.
    set.reset();
    Engine::Reset();
}
BENCHMARK(BM_EvaluateActions)->Arg(1)->Arg(16);
} // namespace
