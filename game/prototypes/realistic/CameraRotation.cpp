/*
 * Steps through the camera clips, one for each RotateToNext call, and wraps to the first at the
 * end of the round. The index always names the clip to play next.
 */
#include "game/prototypes/realistic/CameraRotation.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace RealisticShootBall {

void CameraRotation::OnStart() {
    _animation = GetComponent<engine::Animation>();
    _roatationIndex = 0;
    if (!_animation) engine::Log::Error("CameraRotation needs an engine::Animation on its own object");
}

void CameraRotation::RotateToNext() {
    // Fewer clips than a round would leave turns with nothing to play: the round shrinks to them.
    const int round = std::min(roundLength, static_cast<int>(clips.size()));
    if (round == 0) {
        engine::Log::Warning("CameraRotation: no clips to turn through");
        return;
    }
    // The clip list is public and may have shrunk since the last call, so the index is checked
    // again before use.
    if (_roatationIndex >= round) _roatationIndex = 0;
    if (_animation) _animation->Play(clips[static_cast<size_t>(_roatationIndex)]);
    // With eight clips the round is still six: index 5 wraps to 0 and the last two never play. The
    // index advances even without an Animation.
    _roatationIndex = _roatationIndex + 1 >= round ? 0 : _roatationIndex + 1;
}

} // namespace RealisticShootBall

ENGINE_REFLECT(RealisticShootBall::CameraRotation) {
    using RealisticShootBall::CameraRotation;
    type.Field("clips", &CameraRotation::clips);
    type.Operation("RotateToNext", &CameraRotation::RotateToNext);
}
