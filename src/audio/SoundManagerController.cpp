#include "audio/SoundManagerController.h"

#include "platform/Audio.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

namespace game
{

SoundManagerController* SoundManagerController::Instance = nullptr;

void SoundManagerController::OnCreate()
{
    Instance = this;
}

void SoundManagerController::OnDestroy()
{
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void SoundManagerController::Register(pf::Registry& registry)
{
    registry.Class<SoundManagerController>("SoundManagerController")
        .Field("BackgroundSound", &SoundManagerController::BackgroundSound)
        .Field("SoundHome", &SoundManagerController::SoundHome)
        .Field("SoundState1", &SoundManagerController::SoundState1)
        .Field("SoundState24", &SoundManagerController::SoundState24)
        .Field("SoundBoss2", &SoundManagerController::SoundBoss2)
        .Field("SoundState3", &SoundManagerController::SoundState3)
        .Field("SoundState5", &SoundManagerController::SoundState5)
        .Field("SoundLose", &SoundManagerController::SoundLose)
        .Field("SoundPause", &SoundManagerController::SoundPause);
}

void SoundManagerController::PlayBackgoundSound(bool isloop)
{
    if (settings().GetInt("sound", 0) != 0)
    {
        StopBackgoundSound();
        return;
    }
    if (BackgroundSound == nullptr)
    {
        return;
    }
    BackgroundSound->SetLoop(isloop);
    BackgroundSound->Play();
}

void SoundManagerController::StopBackgoundSound()
{
    if (BackgroundSound != nullptr)
    {
        BackgroundSound->Pause();
    }
}

} // namespace game
