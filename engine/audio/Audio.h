#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ContextSlot.h"

#include <memory>
#include <string>

namespace engine {

class NullAudioBackend;

/// The game's sound output: picks the back end on first use (the mixer while a window runs, the
/// recording null back end in headless runs and tests), keeps the player's volume and mute
/// (settings-audio.json in the data folder), and lets clips load as assets from recipe files
/// ({"asset": "audio/Whistle.recipe.json"}, or by name from resources/).
class Audio {
public:
    /// A fresh state of this module for a new context.
    static ModuleState NewState();
    static AudioBackend& Backend();
    /// The null back end when that is the one in use (tests read its requests).
    static NullAudioBackend* Null();
    /// A clip by resource name ("GameMusic" is resources/GameMusic.recipe.json); null (logged) when missing.
    static std::shared_ptr<AudioClip> LoadClip(const std::string& name);

    static float MasterVolume();
    static void SetMasterVolume(float volume);
    static bool Muted();
    static void SetMuted(bool muted);

    /// Records a request in the trace: the component type that asked and the label or clip.
    static void TraceRequest(const std::string& player, const std::string& labelOrClip, bool isLabel);
    /// Drops the back end (the next use makes a new one).
    static void Shutdown();
    /// Moves the mixer's clock on by the frame's real time (once a back end exists).
    static void FrameStart();
};

} // namespace engine
