/*
 * Makes the mask known to reflection, with no fields listed.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::RectMask) {}
