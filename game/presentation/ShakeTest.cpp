/*
 * Stores each frame whether W went down, overwriting the answer of the frame before.
 */
#include "game/presentation/ShakeTest.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"

namespace Vantoro {

void ShakeTest::OnUpdate() {
    _wKeyWentDown = engine::Input::GetKeyDown(engine::KeyCode::W);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::ShakeTest) {}
