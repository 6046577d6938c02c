#include "game/presentation/BasicCameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

namespace Vantoro {

engine::Routine BasicCameraShake::ShakeCamera(float shakeDuration, float shakeMagnitude) {
    const engine::Vector3 p = transform().localPosition();
    float elapsed = 0;
    while (elapsed < shakeDuration) {
        // Centred on the start, so an object not at its holder's origin does not jump there.
        float a = engine::Random::Range(-1.0f, 1.0f);
        float b = engine::Random::Range(-1.0f, 1.0f);
        transform().SetLocalPosition({p.x + a * shakeMagnitude, p.y + b * shakeMagnitude, p.z});
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    transform().SetLocalPosition(p);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BasicCameraShake) {}
