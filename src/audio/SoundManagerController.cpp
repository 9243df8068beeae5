/*
 * Sends effects to a pool of sources and music to a source of its own. Static calls such as Play
 * and PlayMusic go through Instance, which OnCreate sets and OnDestroy clears, so callers need no
 * pointer and nothing happens while there is no manager. An effect passes from PlaySound, which
 * checks the stored sound setting, to GetAudioSource, which picks an idle source. Music requests
 * meet the same check in PlayBackgoundSound. Volume levels live on two buses that ApplyVolumes
 * sets from the settings.
 */
#include "audio/SoundManagerController.h"

#include "platform/audio/Audio.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"

namespace game
{

SoundManagerController* SoundManagerController::Instance = nullptr;

void SoundManagerController::OnCreate()
{
    if (Instance != nullptr && Instance != this)
    {
        // One sound manager lives for the whole run: a later one removes itself.
        scene().Destroy(gameObject());
        // Leaving before the pool and the music are touched keeps the extra manager from starting
        // a second track over the first.
        return;
    }
    Instance = this; // the game has one scene and never loads another: nothing more keeps it alive
    if (BackgroundSound != nullptr)
    {
        // On the music bus this source follows musicVolume, whatever the effects' volume is.
        BackgroundSound->SetBus(pf::AudioBus::Music);
    }
    // Effects overlap at most a dozen at a time (11 in the whole game's replay); the sources for them are
    // made now, not when a burst of shots first needs them in the middle of a fight.
    AudioSources.reserve(kEffectSources);
    // Wired sources count toward the total: with 3 wired, 13 are added; with 16 or more, none.
    while (AudioSources.size() < kEffectSources)
    {
        AudioSources.push_back(gameObject()->AddComponent<pf::AudioSource>());
    }
    ApplyVolumes();
    PlayBackgoundSound(false); // the wired music once, or kept paused with the sound off
}

void SoundManagerController::OnDestroy()
{
    // A duplicate that OnCreate turned away is not Instance, so its end leaves the living
    // manager's pointer alone.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

bool SoundManagerController::SoundOn() const
{
    // Any stored value other than 0 reads as off, not just 1.
    return settings().GetInt("sound", 0) == 0;
}

void SoundManagerController::ApplyVolumes()
{
    const pf::Settings& s = settings();
    // The stored percentage becomes a factor, 75 giving 0.75. The float divisor matters: an
    // integer division would turn everything under 100 into 0.
    pf::AudioSource::SetBusVolume(pf::AudioBus::Music,
                                  s.GetIntInRange(kMusicVolumeKey, 100, 0, 100) / 100.0f);
    pf::AudioSource::SetBusVolume(pf::AudioBus::Effects,
                                  s.GetIntInRange(kEffectsVolumeKey, 100, 0, 100) / 100.0f);
}

void SoundManagerController::PlaySound(const pf::AudioClip* audio, float _volume)
{
    // The setting is checked only as an effect starts; one already playing is not cut off here.
    if (!SoundOn())
    {
        return;
    }
    GetAudioSource(audio, _volume);
}

void SoundManagerController::GetAudioSource(const pf::AudioClip* sound, float _volume)
{
    // The first idle source in list order takes the clip, and null entries are passed over. Busy
    // sources are left alone, so overlapping effects all play to their end.
    for (pf::AudioSource* source : AudioSources)
    {
        if (source != nullptr && !source->isPlaying())
        {
            // Set on each reuse, because the source may still hold the volume of an earlier
            // effect.
            source->SetVolume(_volume);
            source->SetClip(sound);
            source->Play();
            return;
        }
    }
    // Every source is busy, so the pool grows by one. The new source stays in the list for later
    // effects, and the pool does not shrink again.
    pf::AudioSource* added = gameObject()->AddComponent<pf::AudioSource>();
    added->SetClip(sound);
    added->Play();
    AudioSources.push_back(added);
}

void SoundManagerController::PlayBackgoundSound(bool isloop)
{
    // The source keeps the caller's loop flag even with the sound off, for when it comes back.
    if (BackgroundSound != nullptr)
    {
        BackgroundSound->SetLoop(isloop);
    }
    if (!SoundOn())
    {
        // The source keeps its clip as well as its loop flag while paused, which is what lets
        // ResumeBackgoundSound bring the same music back.
        StopBackgoundSound();
        return;
    }
    if (BackgroundSound == nullptr)
    {
        return;
    }
    BackgroundSound->Play();
}

void SoundManagerController::ResumeBackgoundSound()
{
    // Hands the source's own loop flag back in, so that PlayBackgoundSound does not overwrite it
    // with another value.
    PlayBackgoundSound(BackgroundSound != nullptr && BackgroundSound->loop());
}

void SoundManagerController::StopBackgoundSound()
{
    if (BackgroundSound != nullptr)
    {
        BackgroundSound->Pause();
    }
}

void SoundManagerController::Play(Clip clip)
{
    if (SoundManagerController* sm = Instance)
    {
        // The member pointer picks the field on the living manager:
        // Play(&SoundManagerController::EnemyDie) plays whatever clip is wired to EnemyDie.
        sm->PlaySound(sm->*clip, 1.0f);
    }
}

void SoundManagerController::PlayOwn(const pf::AudioClip* own, Clip fallback)
{
    if (SoundManagerController* sm = Instance)
    {
        sm->PlaySound(own != nullptr ? own : sm->*fallback, 1.0f);
    }
}

void SoundManagerController::PlayMusic(Clip clip, bool loop)
{
    SoundManagerController* sm = Instance;
    if (sm == nullptr)
    {
        return;
    }
    if (sm->BackgroundSound != nullptr)
    {
        // The clip has to be in place before PlayBackgoundSound, which plays whatever the source
        // holds. It is set even with the sound off, so turning the sound on later gives the music
        // last asked for.
        sm->BackgroundSound->SetClip(sm->*clip);
    }
    sm->PlayBackgoundSound(loop);
}

void SoundManagerController::Register(pf::Registry& registry)
{
    // The two volumes are not among these fields, since ApplyVolumes reads them from the settings.
    registry.Class<SoundManagerController>("SoundManagerController")
        .Field("AudioSources", &SoundManagerController::AudioSources)
        .Field("BackgroundSound", &SoundManagerController::BackgroundSound)
        .Field("Nhatdan", &SoundManagerController::Nhatdan)
        .Field("Chet", &SoundManagerController::Chet)
        .Field("ThemMang", &SoundManagerController::ThemMang)
        .Field("EnemyDie", &SoundManagerController::EnemyDie)
        .Field("EnemyTrungDan", &SoundManagerController::EnemyTrungDan)
        .Field("SoundDanP", &SoundManagerController::SoundDanP)
        .Field("DanL", &SoundManagerController::DanL)
        .Field("DanF", &SoundManagerController::DanF)
        .Field("DanS", &SoundManagerController::DanS)
        .Field("DanM", &SoundManagerController::DanM)
        .Field("EnemyBan", &SoundManagerController::EnemyBan)
        .Field("MenuMove", &SoundManagerController::MenuMove)
        .Field("MenuConfirm", &SoundManagerController::MenuConfirm)
        .Field("BossNo", &SoundManagerController::BossNo)
        .Field("BossBarEmpty", &SoundManagerController::BossBarEmpty)
        .Field("CuaNo", &SoundManagerController::CuaNo)
        .Field("DanNo", &SoundManagerController::DanNo)
        .Field("SoundHome", &SoundManagerController::SoundHome)
        .Field("SoundState1", &SoundManagerController::SoundState1)
        .Field("SoundState24", &SoundManagerController::SoundState24)
        .Field("SoundBoss2", &SoundManagerController::SoundBoss2)
        .Field("SoundState3", &SoundManagerController::SoundState3)
        .Field("SoundState5", &SoundManagerController::SoundState5)
        .Field("SoundState6", &SoundManagerController::SoundState6)
        .Field("SoundWin", &SoundManagerController::SoundWin)
        .Field("SoundCleadMap", &SoundManagerController::SoundCleadMap)
        .Field("SoundLose", &SoundManagerController::SoundLose)
        .Field("SoundPause", &SoundManagerController::SoundPause)
        .Field("SoundState7", &SoundManagerController::SoundState7)
        .Field("SoundState8", &SoundManagerController::SoundState8);
}

} // namespace game
