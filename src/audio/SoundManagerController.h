#pragma once

#include "platform/Behaviour.h"

namespace pf
{
class AudioClip;
class AudioSource;
class Registry;
} // namespace pf

namespace game
{

// The game's music player: the background source and the clips the game flow switches between.
// Sound effects and the sound setting's full rules join it later.
class SoundManagerController : public pf::Behaviour
{
public:
    static SoundManagerController* Instance;

    pf::AudioSource* BackgroundSound = nullptr;
    const pf::AudioClip* SoundHome = nullptr;
    const pf::AudioClip* SoundState1 = nullptr;
    const pf::AudioClip* SoundState24 = nullptr;
    const pf::AudioClip* SoundBoss2 = nullptr;
    const pf::AudioClip* SoundState3 = nullptr;
    const pf::AudioClip* SoundState5 = nullptr;
    const pf::AudioClip* SoundLose = nullptr;
    const pf::AudioClip* SoundPause = nullptr;

    void OnCreate() override;
    void OnDestroy() override;
    static void Register(pf::Registry& registry);

    // With sound off (stored "sound" not 0) the music stays paused.
    void PlayBackgoundSound(bool isloop);
    void StopBackgoundSound();
};

} // namespace game
