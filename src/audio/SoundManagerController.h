#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace pf
{
class AudioClip;
class AudioSource;
class Registry;
} // namespace pf

namespace game
{

// Plays every sound of the game: effects through a pool of sources made at start-up (it grows only past
// the most that ever overlapped), and the music through its own source; the stored "sound" setting (1: off)
// silences both.
class SoundManagerController : public pf::Behaviour
{
public:
    static SoundManagerController* Instance;

    std::vector<pf::AudioSource*> AudioSources;
    pf::AudioSource* BackgroundSound = nullptr;
    const pf::AudioClip* Nhatdan = nullptr;
    const pf::AudioClip* Chet = nullptr;
    const pf::AudioClip* ThemMang = nullptr;
    const pf::AudioClip* EnemyDie = nullptr;
    const pf::AudioClip* EnemyTrungDan = nullptr;
    const pf::AudioClip* SoundDanP = nullptr;
    const pf::AudioClip* DanL = nullptr;
    const pf::AudioClip* DanF = nullptr;
    const pf::AudioClip* DanS = nullptr;
    const pf::AudioClip* DanM = nullptr;
    const pf::AudioClip* EnemyBan = nullptr;    // an enemy's plain shot
    const pf::AudioClip* MenuMove = nullptr;    // the highlight moves to another button
    const pf::AudioClip* MenuConfirm = nullptr; // a button is pressed
    const pf::AudioClip* BossNo = nullptr;
    const pf::AudioClip* BossBarEmpty = nullptr; // the boss's health bar runs empty
    const pf::AudioClip* CuaNo = nullptr;
    const pf::AudioClip* DanNo = nullptr;
    const pf::AudioClip* SoundHome = nullptr;
    const pf::AudioClip* SoundState1 = nullptr;
    const pf::AudioClip* SoundState24 = nullptr;
    const pf::AudioClip* SoundBoss2 = nullptr;
    const pf::AudioClip* SoundState3 = nullptr;
    const pf::AudioClip* SoundState5 = nullptr;
    const pf::AudioClip* SoundState6 = nullptr; // stage 6, the energy zone
    const pf::AudioClip* SoundWin = nullptr;
    const pf::AudioClip* SoundCleadMap = nullptr;
    const pf::AudioClip* SoundLose = nullptr;
    const pf::AudioClip* SoundPause = nullptr;
    const pf::AudioClip* SoundState7 = nullptr; // the fortress of stage 7
    const pf::AudioClip* SoundState8 = nullptr; // the hive of stage 8

    void OnCreate() override;
    void OnDestroy() override;
    static void Register(pf::Registry& registry);

    // An effect at a volume (the game always gives 1); dropped while the sound is off.
    void PlaySound(const pf::AudioClip* audio, float _volume);
    // Plays the clip on the first source that is free, or on a new one when every source is busy.
    void GetAudioSource(const pf::AudioClip* sound, float _volume);
    // Restarts the background source's clip, looping or once; with the sound off it pauses it instead.
    void PlayBackgoundSound(bool isloop);
    void StopBackgoundSound();
    // The sound is back on: the current clip from its beginning, looping as its caller last asked.
    void ResumeBackgoundSound();

    // The stored "sound" is 0 (or absent).
    bool SoundOn() const;
    // The stored "musicVolume" and "effectsVolume" (0 to 100, 100 when absent) onto the music's and the
    // effects' volumes, at once; the options panel calls it after each change.
    void ApplyVolumes();
    static constexpr const char* kMusicVolumeKey = "musicVolume";
    static constexpr const char* kEffectsVolumeKey = "effectsVolume";
    // Effect sources made at start-up, the wired ones among them.
    static constexpr std::size_t kEffectSources = 16;

    // One of the sound manager's clips, named by its field.
    using Clip = const pf::AudioClip* SoundManagerController::*;
    // Plays a clip of the living sound manager at volume 1; nothing without one.
    static void Play(Clip clip);
    // Plays a clip of its own (an enemy's, named in its template), or the manager's fallback without one.
    static void PlayOwn(const pf::AudioClip* own, Clip fallback);
    // Changes the music: the clip goes onto the background source, which then plays it, looping or once.
    static void PlayMusic(Clip clip, bool loop);
};

} // namespace game
