#pragma once

#include "engine/core/Color.h"
#include "engine/render/MeshPart.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Vantoro {

/// What a ball skin draws on the plain ball of its rig: classic panels, stars, stripes, a flag's
/// crossed bands, seams or a field of dots. Sits after the ball rig on a ball model and replaces the
/// rig's patches on its "Ball Mesh".
class BallPattern : public engine::Component {
public:
    enum class Pattern { Panels, Stars, Stripes, Flag, Seams, Dots };
    Pattern pattern = Pattern::Panels;
    /// Slot 1 is the rig's patch colour; this is slot 2 (the flag's inner bands, the stripes' middle one).
    engine::Color secondColor = engine::Color::white();
    /// How much the pattern lights itself (night and golden balls shine a little under the stadium
    /// lights); 0 for none.
    float glow = 0;

    void OnCreate() override;
    /// Lays the pattern on the ball mesh (again: a copy of a patterned model gets the same parts).
    void Apply();

    /// The pieces of a pattern on the ball mesh's unit sphere (diameter 1), slots 1 and 2.
    static std::vector<engine::MeshPart> Pieces(Pattern pattern);
};

} // namespace Vantoro
