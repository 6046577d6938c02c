#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace Vantoro {

/// Puts the settings' volumes on the scene's sound sources: music on the sources of the looping
/// players (AmbienceAudioPlayer), effects on every other source. Each source keeps its authored volume
/// as the full level, so a setting of 0.5 halves what the scene chose.
class SoundSettingsApplier : public engine::Component {
public:
    void Apply();
    void OnStart() override;
    void OnUpdate() override;

private:
    struct Entry {
        engine::Ref<engine::AudioSource> source;
        float authored;
        bool music;
    };
    /// Adds the sources not seen yet; returns the index of the first new one.
    size_t Collect();
    void ApplyFrom(size_t first);
    std::vector<Entry> _sources;
    uint64_t _revision = 0;
    /// engine::AudioSource::MadeCount() at the last search: unchanged, there is nothing new to find.
    uint64_t _sourcesMade = 0;
};

} // namespace Vantoro
