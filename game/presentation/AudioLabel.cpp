#include "game/presentation/AudioLabel.h"

#include "engine/scene/Reflect.h"

const char* AudioLabelName(AudioLabel label) {
    static const char* const names[] = {"Shoot",
                                        "Whistle",
                                        "Lose",
                                        "Win",
                                        "Cheer1",
                                        "Cheer2",
                                        "Cheer3",
                                        "ButtonClick",
                                        "OnHit",
                                        "CoinCollection",
                                        "BallHit",
                                        "FootStep1",
                                        "FootStep2",
                                        "GameplayMusic1",
                                        "GameplayMusic2",
                                        "GameplayMusic3",
                                        "BallHittingObstacle",
                                        "BallHittingGround",
                                        "GemCollection"};
    int i = static_cast<int>(label);
    if (i < 0 || i >= static_cast<int>(sizeof(names) / sizeof(names[0]))) return "Unknown";
    return names[i];
}

ENGINE_REFLECT(AudioLabel) {
    for (int i = 0; i <= 18; ++i)
        type.Value(AudioLabelName(static_cast<AudioLabel>(i)), static_cast<AudioLabel>(i));
}
ENGINE_REFLECT(Vantoro::AudioSourceType) {
    type.Value("Music", Vantoro::AudioSourceType::Music);
    type.Value("Ambience", Vantoro::AudioSourceType::Ambience);
    type.Value("Effect", Vantoro::AudioSourceType::Effect);
}
