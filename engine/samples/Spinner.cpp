/*
 * Turns its object about its own axes by rate times frame time: 90 degrees per second over a 0.02
 * second frame gives 1.8 degrees.
 */
#include "engine/samples/Spinner.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"

namespace engine::samples {

void Spinner::OnUpdate() { transform().Rotate(degreesPerSecond * Time::deltaTime(), Space::Self); }

} // namespace engine::samples

ENGINE_REFLECT(engine::samples::Spinner) { type.Field("degreesPerSecond", &engine::samples::Spinner::degreesPerSecond); }
