/*
 * Registers the event's fields for reflection by name; the key "previusAmount" repeats the
 * member's own spelling.
 */
#include "game/foundation/events/CurrencyChanged.h"

#include "engine/scene/Reflect.h"

ENGINE_REFLECT(CommonUI::Events::CurrencyChanged) {
    using CommonUI::Events::CurrencyChanged;
    type.Field("previusAmount", &CurrencyChanged::previusAmount);
    type.Field("currentAmount", &CurrencyChanged::currentAmount);
    type.Field("type", &CurrencyChanged::type);
}
