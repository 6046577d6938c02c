#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// One button of the developer level picker.
class DebuglevelItem : public engine::Component {
public:
    int levelNumber = 0;

    /// Asks the league for this level and reloads the start scene to play it.
    void Handle_OnClick();
};

} // namespace Vantoro
