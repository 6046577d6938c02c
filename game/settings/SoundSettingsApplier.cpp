/*
 * Scales sound sources by the current volume settings. Collect records each new source with the
 * volume it has when found, and ApplyFrom multiplies that record by the setting for its kind, so
 * repeated changes do not build up. OnUpdate compares revision and source counts to skip the work
 * while nothing has changed.
 */
#include "game/settings/SoundSettingsApplier.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/presentation/AmbienceAudioPlayer.h"
#include "game/settings/GameSettings.h"

namespace Vantoro {

size_t SoundSettingsApplier::Collect() {
    const size_t before = _sources.size();
    _sourcesMade = engine::AudioSource::MadeCount();
    for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>(true)) {
        bool known = false;
        for (const Entry& e : _sources)
            if (e.source.Get() == s) known = true;
        // A known source already carries a scaled volume. Recording it again at a setting of 0.5
        // would take 0.4 as the authored level of a source made with 0.8.
        if (known) continue;
        const bool music = s->sceneObject().GetComponent<AmbienceAudioPlayer>() != nullptr;
        _sources.push_back({engine::Ref<engine::AudioSource>(s), s->volume, music});
    }
    // When nothing new was found this equals the list's size, and ApplyFrom has nothing to do.
    return before;
}

void SoundSettingsApplier::ApplyFrom(size_t first) {
    const GameSettings& settings = GameSettings::Current();
    for (size_t i = first; i < _sources.size(); ++i)
        if (engine::AudioSource* s = _sources[i].source.Get())
            s->SetVolume(_sources[i].authored *
                         (_sources[i].music ? settings.musicVolume : settings.effectsVolume));
}

void SoundSettingsApplier::Apply() {
    Collect();
    _revision = GameSettings::Revision();
    ApplyFrom(0);
}

void SoundSettingsApplier::OnStart() {
    Apply();
}

void SoundSettingsApplier::OnUpdate() {
    if (GameSettings::Revision() != _revision)
        Apply();
    else if (engine::Time::frameCount() % 30 == 0 && engine::AudioSource::MadeCount() != _sourcesMade)
        ApplyFrom(Collect()); // sources of a level loaded after the start scene; the others keep theirs
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SoundSettingsApplier) {
    type.Operation("Apply", &Vantoro::SoundSettingsApplier::Apply);
}
