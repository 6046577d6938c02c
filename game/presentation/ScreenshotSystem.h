#pragma once

#include "engine/input/Input.h"
#include "engine/scene/Component.h"

#include <ctime>
#include <string>

namespace Vantoro {

/// Developer pictures of the screen: on a key, by a bound control, or every few seconds.
class ScreenshotSystem : public engine::Component {
public:
    bool screenshotInInterval = true;
    float screenshotInterval = 2;
    /// A relative folder is made in the game's data folder.
    std::string directoryName = "Screenshots";
    std::string fileName = "Screenshot";
    /// The key that takes one (a key name as input scripts write it); empty for none.
    std::string screenshotKey = "F12";

    void TakeScreenShot();

    /// `prefix` + " " + the time as "dd-MMMM-yyyy HHmmss" (English month names) + ".png".
    static std::string FileNameFor(const std::string& prefix, const std::tm& localTime);
    /// The folder the pictures go to.
    std::string Directory() const;

    void OnUpdate() override;

private:
    float _currentScreenShotTimer = 0;
    // The key looked up for `_keyName` (the name is a plain field: looked up again when it changes).
    std::string _keyName;
    engine::KeyCode _key = engine::KeyCode::None;
};

} // namespace Vantoro
