#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/scene/Component.h"

namespace Vantoro {

/// What a kit adds to the plain shirt of the footballer rig: stripes, hoops, a sash or halves in a
/// second colour, sleeves of their own colour and a collar. Sits after the rig on a skin model.
class KitPattern : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(Pattern, None, Stripes, Hoops, Sash, Halves);
    Pattern pattern = Pattern::None;
    engine::Color patternColor = engine::Color::white();
    bool colorSleeves = false;
    engine::Color sleeveColor = engine::Color::white();
    bool collar = false;
    engine::Color collarColor = engine::Color::white();

    void OnCreate() override;
    /// Puts the pattern on the shirt meshes once (a copy of a patterned model already wears it).
    void Apply();
};

} // namespace Vantoro
