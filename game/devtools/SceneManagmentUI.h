#pragma once

#include "engine/scene/Component.h"

#include <string>

/// Scene restart and scene loading for buttons.
class SceneManagmentUI : public engine::Component {
public:
    /// Reloads the active scene by its name.
    void RestartScene();
    /// Loads the named scene in place of the current one; an unknown name is logged and ignored.
    void LoadScene(std::string name);
};
