/*
 * Registers the shadow's three fields under the names that reflection finds them by.
 */
#include "engine/ui/Shadow.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(engine::Shadow) {
    using engine::Shadow;
    type.Field("effectColor", &Shadow::effectColor);
    type.Field("effectDistance", &Shadow::effectDistance);
    type.Field("outline", &Shadow::outline);
}
