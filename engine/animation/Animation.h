#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class Transform;

/// Plays one clip at a time straight onto transforms, without a controller: a curve whose bone is "."
/// (or the object's own name) moves the object itself, any other bone names a child path below it.
/// Positions and rotations are local. For props and cameras; characters use an Animator. Clip
/// events are not raised.
class Animation : public Component {
public:
    /// Played from the start when the component starts, if set.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = false;

    /// Starts `c` from its beginning (the first pose is applied at once); null stops playback.
    void Play(std::shared_ptr<AnimationClip> c);
    void Stop() { _playing = false; }
    bool IsPlaying() const { return _playing; }
    const AnimationClip* current() const { return _current.get(); }
    float time() const { return _time; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Apply();
    Transform* Target(const std::string& bone) const;

    std::shared_ptr<AnimationClip> _current;
    float _time = 0;
    bool _playing = false;
};

} // namespace engine
