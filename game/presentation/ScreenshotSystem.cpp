/*
 * Saves screen captures under time-stamped names; a key press, a timer and the reflected operation
 * all end in TakeScreenShot. That makes the folder first, then builds the name from local time and
 * hands the full path to the capture call. The stamp stops at seconds, so two pictures within one
 * second get the same path.
 */
#include "game/presentation/ScreenshotSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Reflect.h"

#include <cstdio>
#include <filesystem>

namespace Vantoro {

namespace {
// A fixed table keeps the names English, where strftime would follow the locale.
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
}

std::string ScreenshotSystem::FileNameFor(const std::string& prefix, const std::tm& t) {
    // tm_mon counts from 0; a value outside 0 to 11 falls back to January instead of reading past
    // the table.
    const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    char stamp[64];
    // Day 5, tm_mon 2 and tm_year 100 at 14:07:09 give "05-March-2000 140709".
    std::snprintf(stamp, sizeof stamp, "%02d-%s-%04d %02d%02d%02d", t.tm_mday, kMonths[month],
                  t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
    return prefix + " " + stamp + ".png";
}

std::string ScreenshotSystem::Directory() const {
    const std::filesystem::path dir(directoryName);
    // On a phone the working folder is nowhere a player can reach; the data folder is.
    if (dir.is_absolute()) return dir.string();
    return (std::filesystem::path(engine::Paths::PersistentDataPath()) / dir).string();
}

void ScreenshotSystem::TakeScreenShot() {
    const std::string dir = Directory();
    if (!engine::Paths::EnsureDirectory(dir)) {
        engine::Log::Error("ScreenshotSystem: cannot make the folder '" + dir + "'");
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string path = (std::filesystem::path(dir) / FileNameFor(fileName, local)).string();
    engine::ScreenCapture::CaptureScreenshot(path);
}

void ScreenshotSystem::OnUpdate() {
    if (!screenshotKey.empty()) {
        // The key name is resolved again only when the text changes, which spares a lookup each
        // frame.
        if (screenshotKey != _keyName) {
            _keyName = screenshotKey;
            _key = engine::Input::KeyFromName(screenshotKey);
        }
        if (_key != engine::KeyCode::None && engine::Input::GetKeyDown(_key)) TakeScreenShot();
    }
    if (!screenshotInInterval) return;
    _currentScreenShotTimer += engine::Time::deltaTime();
    if (_currentScreenShotTimer >= screenshotInterval) {
        // Starting again from 0 drops any overshoot, so one long frame gives one picture and not a
        // burst to catch up.
        _currentScreenShotTimer = 0;
        TakeScreenShot();
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::ScreenshotSystem) {
    using Vantoro::ScreenshotSystem;
    type.Field("screenshotInInterval", &ScreenshotSystem::screenshotInInterval);
    type.Field("screenshotInterval", &ScreenshotSystem::screenshotInterval);
    type.Field("directoryName", &ScreenshotSystem::directoryName);
    type.Field("fileName", &ScreenshotSystem::fileName);
    type.Field("screenshotKey", &ScreenshotSystem::screenshotKey);
    type.Operation("TakeScreenShot", &ScreenshotSystem::TakeScreenShot);
}
