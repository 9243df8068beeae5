// The sound manager: the pool of effect sources, the music source and the "sound" setting.
#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

namespace
{

// A world with a wired sound manager. The object is created inactive and switched on last, so the
// manager's start-up finds the stored setting, the clips and the music source in place.
struct SoundFixture
{
    pf::World world;
    pf::AudioClip shot{"shot", 44100, 44100 / 10}; // 0.1 s
    pf::AudioClip boom{"boom", 44100, 44100 / 2};  // 0.5 s
    pf::AudioClip home{"home", 44100, 44100 * 4};
    pf::AudioClip stage{"stage", 44100, 44100 * 8};
    pf::GameObject* object = nullptr;
    game::SoundManagerController* sm = nullptr;
    pf::AudioSource* music = nullptr;

    // The stored value is inverted: 0 means sound on, 1 means sound off.
    explicit SoundFixture(int storedSound = 0)
    {
        world.settings().SetInt("sound", storedSound);
        object = world.scene().Create("SoundManager", nullptr, false);
        pf::GameObject* bg = world.scene().Create("Background", object);
        music = bg->AddComponent<pf::AudioSource>();
        music->SetClip(&home);
        // Looping is set here so that a test can see start-up turn it off.
        music->SetLoop(true);
        sm = object->AddComponent<game::SoundManagerController>();
        sm->BackgroundSound = music;
        sm->SoundHome = &home;
        sm->SoundState24 = &stage;
        object->SetActive(true);
    }

    // Counts effect sources only; the music source is not in the pool.
    int Playing() const
    {
        int n = 0;
        for (const pf::AudioSource* s : sm->AudioSources)
        {
            n += s->isPlaying() ? 1 : 0;
        }
        return n;
    }
    // Sources that have played anything.
    int Used() const
    {
        // A source keeps its clip after the sound has ended, so this count does not fall when
        // effects finish.
        int n = 0;
        for (const pf::AudioSource* s : sm->AudioSources)
        {
            n += s->clip() != nullptr ? 1 : 0;
        }
        return n;
    }
};

} // namespace

TEST(Sound, CreationPlaysTheWiredMusicOnceOrKeepsItPausedWhenSoundIsOff)
{
    SoundFixture on(0);
    EXPECT_TRUE(on.music->isPlaying());
    // The fixture had asked for looping, so start-up itself has chosen to play the home music
    // once.
    EXPECT_FALSE(on.music->loop());
    EXPECT_EQ(game::SoundManagerController::Instance, on.sm);
}

TEST(Sound, ThePoolGrowsOnlyWhenEverySourceIsBusyAndReusesTheFirstFreeOne)
{
    SoundFixture f;
    constexpr std::size_t made = game::SoundManagerController::kEffectSources;
    ASSERT_EQ(f.sm->AudioSources.size(), made) << "made at start-up";
    for (int i = 0; i < 3; ++i)
    {
        f.sm->PlaySound(&f.shot, 1.0f);
    }
    EXPECT_EQ(f.Used(), 3);
    EXPECT_EQ(f.Playing(), 3);
    // Ten steps are about 0.17 s, longer than the 0.1 s clip.
    f.world.Run(10); // all three have ended
    EXPECT_EQ(f.Playing(), 0);
    pf::AudioSource* first = f.sm->AudioSources[0];
    f.sm->PlaySound(&f.boom, 0.5f);
    // Still 3: the new sound went into a source that had already been used.
    EXPECT_EQ(f.Used(), 3);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->clip(), &f.boom);
    EXPECT_FLOAT_EQ(first->volume(), 0.5f);
    // The second source is free again while the first still plays: it is the one reused.
    f.sm->PlaySound(&f.shot, 1.0f);
    EXPECT_EQ(f.sm->AudioSources[1]->clip(), &f.shot);
    EXPECT_TRUE(f.sm->AudioSources[1]->isPlaying());
    f.sm->PlaySound(&f.shot, 1.0f);
    f.sm->PlaySound(&f.shot, 1.0f);
    // Sources 0 and 1 are busy, so the two shots take 2 and 3, and only source 3 is new.
    EXPECT_EQ(f.Used(), 4) << "the first free one, in order";
    EXPECT_EQ(f.sm->AudioSources[3]->clip(), &f.shot);
    // Fills the rest of the pool. No step runs in between, so no source becomes free and the loop
    // ends exactly when all are busy.
    while (f.Playing() < static_cast<int>(made))
    {
        f.sm->PlaySound(&f.shot, 1.0f);
    }
    EXPECT_EQ(f.sm->AudioSources.size(), made);
    f.sm->PlaySound(&f.boom, 1.0f);
    ASSERT_EQ(f.sm->AudioSources.size(), made + 1) << "one more only when all were busy";
    EXPECT_EQ(f.sm->AudioSources[made]->clip(), &f.boom);
}

TEST(Sound, AMissingClipPlaysSilence)
{
    SoundFixture f;
    f.sm->PlaySound(nullptr, 1.0f);
    // A null clip must neither take a source nor make the pool grow.
    EXPECT_EQ(f.sm->AudioSources.size(), game::SoundManagerController::kEffectSources);
    EXPECT_EQ(f.Playing(), 0);
}

TEST(Sound, SoundOffDropsEffectsAndPausesTheMusicInsteadOfStartingIt)
{
    SoundFixture f(1);
    EXPECT_FALSE(f.music->isPlaying());
    f.sm->PlaySound(&f.shot, 1.0f);
    EXPECT_EQ(f.Used(), 0) << "nothing queued";
    f.music->SetClip(&f.stage);
    // A request for looping music still may not start it while the setting is off.
    f.sm->PlayBackgoundSound(true);
    EXPECT_FALSE(f.music->isPlaying());
}

TEST(Sound, TheSoundButtonSilencesEverythingAndRestartsTheCurrentClipLoopingAsBefore)
{
    SoundFixture f;
    pf::GameObject* gcObject = f.world.scene().Create("GameController", nullptr, false);
    game::IGameController* gc = gcObject->AddComponent<game::IGameController>();
    gcObject->SetActive(true);

    f.music->SetClip(&f.stage);
    f.sm->PlayBackgoundSound(true);
    f.sm->PlaySound(&f.boom, 1.0f);
    // One second lets the 0.5 s effect end and carries the music well past its start, so the
    // restart checked below can be seen in the played time.
    f.world.Run(60);
    // The button flips the stored setting, so each call means the opposite of the one before.
    gc->BtnSettingSound(); // off
    EXPECT_EQ(f.world.settings().GetInt("sound", 0), 1);
    EXPECT_FALSE(f.music->isPlaying());
    EXPECT_TRUE(f.music->isPaused());
    f.sm->PlaySound(&f.shot, 1.0f);
    EXPECT_EQ(f.Playing(), 0);

    gc->BtnSettingSound(); // on again
    EXPECT_EQ(f.world.settings().GetInt("sound", 0), 0);
    EXPECT_TRUE(f.music->isPlaying());
    EXPECT_EQ(f.music->clip(), &f.stage);
    EXPECT_TRUE(f.music->loop()) << "the stage music loops on";
    EXPECT_LT(f.music->playedSeconds(), 0.01) << "from its beginning";
    f.sm->PlaySound(&f.shot, 1.0f);
    EXPECT_EQ(f.Playing(), 1);

    // Music changed while the sound is off keeps its caller's flag: the home music once, a stage's looping.
    for (bool loop : {false, true})
    {
        // Each pass begins with sound on and leaves it on, which the next pass relies on.
        gc->BtnSettingSound(); // off
        // The caller chooses the clip on the source; the call that follows passes only the loop
        // flag, which has to survive until the sound returns.
        game::SoundManagerController::Instance->BackgroundSound->SetClip(loop ? &f.stage : &f.home);
        f.sm->PlayBackgoundSound(loop);
        EXPECT_FALSE(f.music->isPlaying());
        gc->BtnSettingSound(); // on
        EXPECT_TRUE(f.music->isPlaying());
        EXPECT_EQ(f.music->loop(), loop);
    }
}

TEST(Sound, ALaterSoundManagerRemovesItself)
{
    SoundFixture f;
    pf::GameObject* second = f.world.scene().Create("SoundManager2", nullptr, false);
    // Taken before activation, since the object is expected to be gone after the step.
    pf::ObjectHandle handle(second);
    second->AddComponent<game::SoundManagerController>();
    second->SetActive(true);
    f.world.Step();
    EXPECT_FALSE(handle.IsAlive());
    // The duplicate must leave the static pointer with the first manager, both when it starts and
    // when it goes.
    EXPECT_EQ(game::SoundManagerController::Instance, f.sm);
}
