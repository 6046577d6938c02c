/*
 * Runs the game's sound output and keeps the player's volume and mute. The state sits in a
 * per-context slot; the first call to Backend picks a back end, loads the settings and hands them
 * over, and the setters store a value, pass it on and save it. Clips come in through a loader that
 * registers itself with Assets during static initialisation.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioBackendFactory.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundCache.h"
#include "engine/core/ContextSlot.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RunState.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Assets.h"

#include <nlohmann/json.hpp>

namespace engine {

struct AudioState {
    std::unique_ptr<AudioBackend> backend;
    AudioSettings settings;
    bool settingsLoaded = false;
};

namespace {
AudioState& S() {
    return ContextSlot<AudioState>::Get();
}

void LoadSettings() {
    auto& s = S();
    if (s.settingsLoaded) return;
    // Set before the read, so a damaged file is reported once and not on each volume query;
    // Shutdown clears it.
    s.settingsLoaded = true;
    std::string error;
    s.settings = AudioSettings::Load(Paths::PersistentDataPath(), error);
    if (!error.empty()) Log::Warning(error);
}

// Clips are assets: a field {"asset": "audio/Kick.recipe.json"} or a resource name. Loading only
// reads the recipe; the samples are made when a real back end first plays the clip.
const bool g_clipLoader = [] {
    Assets::RegisterLoader<AudioClip>(
        {".recipe.json"}, [](const std::string& abs) -> Result<std::shared_ptr<void>> {
            std::filesystem::path p(abs);
            std::string name = p.filename().string();
            // The clip is named after its file: "Kick.recipe.json" becomes "Kick".
            if (auto cut = name.find(".recipe.json"); cut != std::string::npos) name.resize(cut);
            auto r = ClipLibrary::LoadFile(p, abs, name);
            if (!r) return r.GetError();
            // A copy shares the deferred samples, so they are still made once.
            return std::shared_ptr<void>(std::make_shared<AudioClip>(**r));
        });
    return true;
}();
} // namespace

AudioBackend& Audio::Backend() {
    auto& s = S();
    if (!s.backend) {
        std::string error;
        // A run that does not render counts as headless. If the device fails, error is filled but
        // a back end still comes back, so the code below needs no null check.
        s.backend = AudioBackendFactory::Create(!RunState::Get().rendering, error);
        if (!error.empty()) Log::Warningf("Sound is off: {}", error);
        // Sound that is heard is synthesised once per machine; the recording back end needs none.
        if (s.backend->Name() != "null") ClipLibrary::SetDiskCache(SoundCache::DefaultFolder());
        LoadSettings();
        s.backend->SetMasterVolume(s.settings.masterVolume);
        s.backend->SetMuted(s.settings.muted);
    }
    return *s.backend;
}

NullAudioBackend* Audio::Null() {
    // Gives null when the mixer is in use. Asking also creates the back end if there is none yet.
    return dynamic_cast<NullAudioBackend*>(&Backend());
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& name) {
    std::string error;
    auto c = Assets::LoadResource<AudioClip>(name, &error);
    if (!c) Log::Errorf("Sound clip \"{}\" could not be loaded: {}", name, error);
    return c;
}

float Audio::MasterVolume() {
    LoadSettings();
    return S().settings.masterVolume;
}

void Audio::SetMasterVolume(float v) {
    // Loaded first because Save writes both values: without this, a mute stored on disk would be
    // replaced by the default.
    LoadSettings();
    S().settings.masterVolume = v < 0 ? 0 : (v > 1 ? 1 : v);
    Backend().SetMasterVolume(S().settings.masterVolume);
    if (auto e = S().settings.Save(Paths::PersistentDataPath()); !e.empty()) Log::Error(e);
}

bool Audio::Muted() {
    LoadSettings();
    return S().settings.muted;
}

void Audio::SetMuted(bool muted) {
    LoadSettings();
    S().settings.muted = muted;
    Backend().SetMuted(muted);
    if (auto e = S().settings.Save(Paths::PersistentDataPath()); !e.empty()) Log::Error(e);
}

void Audio::TraceRequest(const std::string& player, const std::string& what, bool isLabel) {
    Trace::Emit("sound", {{"player", player}, {isLabel ? "label" : "clip", what}});
}

void Audio::FrameStart() {
    // Tests the pointer instead of calling Backend, so a frame tick does not open a device before
    // something needs sound.
    if (S().backend) S().backend->Advance(Time::unscaledDeltaTime());
}

void Audio::Shutdown() {
    S().backend.reset();
    // Makes the next use read the settings file again instead of keeping the values in memory.
    S().settingsLoaded = false;
}

ModuleState Audio::NewState() {
    return MakeModuleState<AudioState>();
}

} // namespace engine
