#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/DataAsset.h"
#include "game/presentation/AudioLabel.h"

#include <memory>
#include <string>

/// One sound entry of a player's list: the clip played under a label.
class AudioData : public engine::DataAsset {
public:
    std::string audioName;
    std::shared_ptr<engine::AudioClip> audioClip;
    AudioLabel audioLabel = AudioLabel::Shoot;
};
