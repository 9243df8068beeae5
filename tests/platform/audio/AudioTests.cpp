// Audio sources on the SDL dummy sound driver and on a silent device.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace pf;

namespace
{

// Makes a mono 440 Hz sine whose peak is level, the figure the peak tests later compare with the
// mixer's meters. The frame count is seconds times sampleRate with the fraction cut off, so 0.5 s
// at 44100 Hz gives 22050 samples. The caller owns the clip, while sources are handed a bare
// pointer to it.
std::unique_ptr<AudioClip> MakeTone(const char* name, float seconds, int sampleRate, float level = 0.5f)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = level * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / sampleRate);
    }
    return std::make_unique<AudioClip>(name, sampleRate, std::move(samples));
}

// Waits in real time (the dummy driver mixes at the real rate) until done() or the timeout.
template <class F> bool WaitFor(F done, int timeoutMs = 3000)
{
    // Both tick values are unsigned, so the subtraction below still gives the elapsed time if the
    // tick counter wraps round during the wait.
    const Uint32 start = SDL_GetTicks();
    while (!done())
    {
        // The timeout is looked at after done() has failed, so a condition that already holds
        // succeeds even with a timeout of zero.
        if (SDL_GetTicks() - start > static_cast<Uint32>(timeoutMs))
        {
            return false;
        }
        SDL_Delay(2);
    }
    return true;
}

// Gives each test an open device on SDL's dummy driver and one object to hang sources on. The
// device is declared before the world, so it is destroyed after it and outlives the sources. Clips
// are locals of the test body and are gone before TearDown runs, while the sources may still hold
// pointers to them.
struct DummyDevice : ::testing::Test
{
    std::unique_ptr<AudioDevice> device;
    World world;
    GameObject* manager = nullptr;

    void SetUp() override
    {
        // Has to come before the device is made, because SDL reads this variable when its audio
        // starts. The last argument replaces a value set by the environment or by another test.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        device = std::make_unique<AudioDevice>(AudioBackend::Sdl);
        // A fatal failure here makes gtest skip the test body, so the tests can use the device
        // without checking it again.
        ASSERT_TRUE(device->isOpen()) << device->error();
        manager = world.scene().Create("SoundManager");
    }
    void TearDown() override
    {
        // Takes the object that manager points to at this moment, which may be one the test put
        // there itself. Destroy and the flush belong together: the sources are gone before the
        // device closes.
        world.scene().Destroy(manager);
        world.scene().FlushDestroyed();
    }
};

// The same set-up without sound output. Nothing here waits in real time: a source's clock moves
// when the test calls world.Run, which makes the frame counts in these tests exact.
struct SilentDevice : ::testing::Test
{
    AudioDevice device{AudioBackend::Null};
    World world;
    GameObject* manager = nullptr;
    void SetUp() override { manager = world.scene().Create("SoundManager"); }
};

} // namespace

TEST_F(DummyDevice, AFinishedSourceStopsPlayingAndCanBePlayedAgain)
{
    auto clip = MakeTone("blip", 0.05f, device->sampleRate());
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(WaitFor([&] { return !source->isPlaying(); }));
    // Read after the sound has ended, so the source must remember its channel past the end for the
    // comparison below to mean anything.
    const int channel = source->channel();

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->channel(), channel); // the same source keeps its channel
    ASSERT_TRUE(WaitFor([&] { return !source->isPlaying(); }));
}

TEST_F(DummyDevice, PauseHoldsThePlaceAndUnPauseContinuesFromIt)
{
    auto clip = MakeTone("hum", 0.3f, device->sampleRate());
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->Play();
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    SDL_Delay(500); // longer than the clip: a channel that kept playing would have ended
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // UnPause must lead to a normal end: a source stuck in the paused state would run into the 3 s
    // timeout.
    ASSERT_TRUE(WaitFor([&] { return !source->isPlaying(); }));

    // Pausing or unpausing an idle source does nothing; Play after Pause starts over.
    source->Pause();
    EXPECT_FALSE(source->isPaused());
    source->Play();
    source->Pause();
    // Play is called on a paused source without UnPause, so it has to clear the paused state
    // itself.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
}

TEST_F(DummyDevice, ALoopingSourceKeepsPlayingUntilStopped)
{
    auto clip = MakeTone("loop", 0.04f, device->sampleRate());
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->SetLoop(true);
    source->Play();
    // 300 ms is 7.5 rounds of the 40 ms clip, so a source that ignored the loop flag would be long
    // finished.
    SDL_Delay(300); // several times the clip
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(DummyDevice, SourcesAddedWhilePlayingGetChannelsOfTheirOwnAndGiveThemBack)
{
    // Two seconds outlast the set-up loop, so none of the 40 sources ends and frees its channel
    // before the counts are checked.
    auto clip = MakeTone("long", 2.0f, device->sampleRate());
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 40; ++i)
    {
        auto* s = manager->AddComponent<AudioSource>();
        s->SetClip(clip.get());
        s->Play();
        sources.push_back(s);
    }
    EXPECT_GE(device->channelsAllocated(), 40);
    EXPECT_EQ(device->channelsInUse(), 40);
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        EXPECT_TRUE(sources[i]->isPlaying()) << i;
        // Compares each source with those before it, 780 pairs in all, so two sources sharing one
        // channel are caught wherever they stand in the list.
        for (std::size_t j = 0; j < i; ++j)
        {
            EXPECT_NE(sources[i]->channel(), sources[j]->channel());
        }
    }
    // A new clip stops the source; a missing clip plays nothing.
    sources[0]->SetClip(nullptr);
    EXPECT_FALSE(sources[0]->isPlaying());
    sources[0]->Play();
    EXPECT_FALSE(sources[0]->isPlaying());

    // Most of the sources are still playing at this point, so their channels have to come back
    // through destruction and not through the clips ending.
    world.scene().Destroy(manager);
    world.scene().FlushDestroyed();
    // TearDown destroys whatever manager points to, so it must be given a live object after the
    // old one has been flushed.
    manager = world.scene().Create("Again");
    EXPECT_EQ(device->channelsInUse(), 0);
    auto* reused = manager->AddComponent<AudioSource>();
    reused->SetClip(clip.get());
    reused->Play();
    EXPECT_LT(reused->channel(), device->channelsAllocated());
    EXPECT_TRUE(reused->isPlaying());
}

TEST_F(DummyDevice, ManyLoudSourcesTogetherNeverReachFullScale)
{
    // Sixteen clips at -1 dBFS in phase: five times over full scale before the limiter.
    auto clip = MakeTone("loud", 0.4f, device->sampleRate(), 0.9f);
    // The peaks are running maxima, so they are cleared before the sounds that are to be measured.
    device->ResetPeaks();
    for (int i = 0; i < 16; ++i)
    {
        auto* s = manager->AddComponent<AudioSource>();
        s->SetClip(clip.get());
        s->Play();
    }
    SDL_Delay(250);
    // Shows that the mix really went over full scale before the limiter. Without this check the
    // output limit below could hold just because the mix was quiet.
    EXPECT_GT(device->inputPeak(), 1.0f);
    EXPECT_LE(device->outputPeak(), 0.98f + 1e-6f);
}

TEST_F(DummyDevice, ALongClipStreamsAsSixteenBitSamplesAndPausesStopsAndLoops)
{
    // Longer than the stream limit: kept as 16-bit samples, mixed from the stream with the channels.
    const float seconds = AudioClip::kStreamSeconds + 0.5f;
    auto music = MakeTone("music", seconds, device->sampleRate(), 0.8f);
    ASSERT_TRUE(music->streamed());
    // A streamed clip keeps one 16-bit value per frame in pcm() and leaves the float list empty.
    // CopySamples() turns them back into floats.
    EXPECT_TRUE(music->samples().empty());
    EXPECT_EQ(music->pcm().size(), music->frames());
    // One 16-bit step is about 0.00003, so a tolerance of 0.0001 leaves room for rounding but not
    // for a wrong scale or a shifted frame.
    EXPECT_NEAR(music->CopySamples()[100],
                0.8f * std::sin(6.2831853f * 440.0f * 100.0f / device->sampleRate()), 1e-4f);
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(music.get());
    source->SetVolume(0.5f);
    device->ResetPeaks();
    source->Play();
    EXPECT_EQ(source->channel(), -1) << "the stream takes no mixer channel";
    SDL_Delay(150);
    EXPECT_TRUE(source->isPlaying());
    // Level 0.8 at volume 0.5 gives 0.4, so the source's volume is applied to the stream before
    // the input peak is taken.
    EXPECT_NEAR(device->inputPeak(), 0.4f, 0.02f);

    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    SDL_Delay(60); // a buffer or two still mixed from before the pause
    // Cleared after the leftover buffers have been mixed. The peak must then stay at exactly zero,
    // which a stream that was merely turned down would not manage.
    device->ResetPeaks();
    SDL_Delay(100);
    EXPECT_EQ(device->inputPeak(), 0.0f);
    source->UnPause();
    SDL_Delay(100);
    EXPECT_GT(device->inputPeak(), 0.3f);

    // A short effect plays over it on a channel of its own.
    auto shot = MakeTone("shot", 0.3f, device->sampleRate(), 0.5f);
    auto* effect = manager->AddComponent<AudioSource>();
    effect->SetClip(shot.get());
    effect->Play();
    EXPECT_GE(effect->channel(), 0);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Short enough to end within the wait: once, it ends; looping, it goes on.
    auto tune = MakeTone("tune", AudioClip::kStreamSeconds + 0.05f, device->sampleRate(), 0.5f);
    source->SetClip(tune.get());
    source->Play();
    // The tune lasts 50 ms more than the stream limit, so this wait gets 8 s in place of the
    // default 3 s.
    EXPECT_TRUE(WaitFor([&] { return !source->isPlaying(); }, 8000));
    source->SetLoop(true);
    source->Play();
    // Waits 300 ms past the stream limit, which is 250 ms past the end of the tune, so a source
    // still playing must have started again. The tune is still looping when it is freed at the end
    // of the body.
    SDL_Delay(static_cast<Uint32>(1000.0f * AudioClip::kStreamSeconds) + 300);
    EXPECT_TRUE(source->isPlaying());
}

// The sound thread reads a streamed clip while it plays: a clip that goes away first takes its stream with
// it (found when a test's tune was freed before its source).
TEST_F(DummyDevice, AStreamedClipFreedWhilePlayingStopsItsStream)
{
    auto* source = manager->AddComponent<AudioSource>();
    // Four rounds on one source show that it can stream again after losing a clip in the middle of
    // playing.
    for (int i = 0; i < 4; ++i)
    {
        auto tune = MakeTone("tune", AudioClip::kStreamSeconds + 1.0f, device->sampleRate(), 0.5f);
        source->SetClip(tune.get());
        source->Play();
        ASSERT_TRUE(WaitFor([&] { return source->isPlaying(); }));
        SDL_Delay(40);
        // The source is not told and still holds the old pointer, so the isPlaying() call below
        // has to give its answer without reading the clip.
        tune.reset();
        SDL_Delay(40); // the sound thread mixes on without it
        EXPECT_FALSE(source->isPlaying());
        // Drops the dangling pointer before the next round makes a new clip.
        source->SetClip(nullptr);
    }
}

TEST_F(DummyDevice, ATuneStillBeingMadePlaysSilenceThenSoundsOnceFilled)
{
    auto made = MakeTone("made", AudioClip::kStreamSeconds + 1.0f, device->sampleRate(), 0.6f);
    // Pending takes the frame count without samples, which is enough to decide that the clip is
    // streamed. The finished clip beside it supplies the length and, later, the data.
    auto tune = AudioClip::Pending("tune", device->sampleRate(), made->frames());
    EXPECT_TRUE(tune->streamed());
    EXPECT_FALSE(tune->ready());
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(tune.get());
    // Looping keeps the source alive however long the silent part takes.
    source->SetLoop(true);
    device->ResetPeaks();
    source->Play();
    SDL_Delay(100);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device->inputPeak(), 0.0f);
    // The clip is filled while its source is playing, so the sound thread has to pick up the
    // samples without a new Play.
    tune->Fill(made->CopySamples());
    EXPECT_TRUE(tune->ready());
    EXPECT_TRUE(WaitFor([&] { return device->inputPeak() > 0.5f; }));
}

TEST(SoundBank, TheMusicMadeLaterIsMadeAsItWouldBeAtOnce)
{
    std::vector<std::string> errors;
    AudioBank now;
    ASSERT_TRUE(now.Load(std::string(EF_ASSETS_DIR) + "/sounds", AudioBankOptions{}, errors));
    AudioBankOptions options;
    options.musicLater = true;
    AudioBank later;
    ASSERT_TRUE(later.Load(std::string(EF_ASSETS_DIR) + "/sounds", options, errors));
    // Has to run before the comparison, which expects each clip of this bank to be ready.
    later.Finish();
    ASSERT_EQ(later.clips().size(), now.clips().size());
    for (std::size_t i = 0; i < now.clips().size(); ++i)
    {
        SCOPED_TRACE(now.clips()[i]->name());
        EXPECT_TRUE(later.clips()[i]->ready());
        // Compared exactly, with no tolerance: making the music later must give the same samples
        // bit for bit. The line after it checks that both banks also store them in the same form,
        // since streamed clips leave samples() empty.
        EXPECT_EQ(later.clips()[i]->CopySamples(), now.clips()[i]->CopySamples());
        EXPECT_EQ(later.clips()[i]->samples(), now.clips()[i]->samples());
    }
}

TEST_F(DummyDevice, VolumeAndClipChangesApplyToTheChannel)
{
    auto clip = MakeTone("quiet", 0.4f, device->sampleRate(), 0.8f);
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->SetVolume(0.25f);
    device->ResetPeaks();
    source->Play();
    SDL_Delay(150);
    // 0.8 times 0.25 is 0.2.
    EXPECT_NEAR(device->inputPeak(), 0.2f, 0.02f);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    source->SetVolume(3.0f); // held to 0..1
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST(AudioDeviceOpen, ADeviceThatCannotOpenLeavesTheGameSilentWithOneLine)
{
    std::vector<std::string> lines;
    // The sink gets its list through the user pointer, as a lambda used as a plain function
    // pointer can capture nothing. The sink is taken off again before the list goes out of scope.
    SetLogSink([](const char* line, void* user)
               { static_cast<std::vector<std::string>*>(user)->push_back(line); },
               &lines);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // Lives in a block of its own so that its destructor has run before Current() is checked
        // for null at the end. The failed device still registers itself as current while it
        // exists.
        AudioDevice device(AudioBackend::Sdl);
        EXPECT_FALSE(device.isOpen());
        EXPECT_FALSE(device.error().empty());
        EXPECT_EQ(AudioDevice::Current(), &device);

        World world;
        auto clip = MakeTone("blip", 0.2f, device.sampleRate());
        auto* source = world.scene().Create("SoundManager")->AddComponent<AudioSource>();
        source->SetClip(clip.get());
        source->Play();
        EXPECT_TRUE(source->isPlaying()); // silent, but it still keeps time
        EXPECT_EQ(source->channel(), -1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetLogSink(nullptr, nullptr);
    // Counted after the source has been played too, so neither Play nor closing the device may add
    // a second line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("sound"), std::string::npos);
    EXPECT_EQ(AudioDevice::Current(), nullptr);
}

TEST_F(SilentDevice, ASilentSourcePlaysForItsClipsLengthOnTheUnscaledClock)
{
    AudioClip clip("half", 44100, std::size_t{22050}); // 0.5 s, length only
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(&clip);
    source->Play();
    world.time().timeScale = 0.0f; // a paused game still hears its sounds end
    // A frame is 1/60 s here: 20 frames are 0.33 s of the 0.5 s clip, and 11 more bring it to 0.52
    // s, just past its end.
    world.Run(20);
    EXPECT_TRUE(source->isPlaying());
    world.Run(11);
    EXPECT_FALSE(source->isPlaying());

    // Paused time does not count.
    source->Play();
    // 15 frames are the 0.25 s checked below. The 120 paused frames add nothing, and 16 more again
    // make 31 frames, enough to end the clip.
    world.Run(15);
    source->Pause();
    world.Run(120);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->playedSeconds(), 0.25, 1e-6);
    world.Run(16);
    EXPECT_FALSE(source->isPlaying());

    // Looping never ends by itself; a deactivated source falls silent.
    source->SetLoop(true);
    source->Play();
    world.Run(600);
    EXPECT_TRUE(source->isPlaying());
    manager->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SilentDevice, TheNullBackendOpensNoSoundAndReportsNoError)
{
    EXPECT_FALSE(device.isOpen());
    EXPECT_TRUE(device.error().empty());
    auto clip = MakeTone("blip", 0.1f, device.sampleRate());
    EXPECT_FALSE(clip->Prepare(device));
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(clip.get());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Seven frames are 0.117 s, the first whole frame count clearly past the 0.1 s clip.
    world.Run(7);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(DummyDevice, TheGamesSoundsPlayThroughTheOpenDeviceAtTheirLevel)
{
    // Takes its settings from the device the fixture has opened, so the device must exist before
    // this call.
    const AudioBankOptions options = AudioBankOptions::ForCurrentDevice();
    EXPECT_TRUE(options.render);
    EXPECT_EQ(options.sampleRate, device->sampleRate());
    AudioBank bank;
    std::vector<std::string> errors;
    ASSERT_TRUE(bank.Load(std::string(EF_ASSETS_DIR) + "/sounds", options, errors));
    const AudioClip* death = bank.Find("Chet");
    ASSERT_NE(death, nullptr);
    auto* source = manager->AddComponent<AudioSource>();
    source->SetClip(death);
    device->ResetPeaks();
    source->Play();
    EXPECT_GE(source->channel(), 0);
    EXPECT_TRUE(source->isPlaying());
    // The peak is read after the clip has ended, so its loudest moment is included wherever it
    // lies.
    ASSERT_TRUE(WaitFor([&] { return !source->isPlaying(); }));
    EXPECT_NEAR(device->outputPeak(), 0.5f, 0.02f); // -6 dBFS, untouched by the limiter
}

TEST_F(SilentDevice, ASilentGameMakesLengthOnlyClips)
{
    const AudioBankOptions options = AudioBankOptions::ForCurrentDevice();
    EXPECT_FALSE(options.render);
    AudioBank bank;
    std::vector<std::string> errors;
    ASSERT_TRUE(bank.Load(std::string(EF_ASSETS_DIR) + "/sounds", options, errors));
    const AudioClip* music = bank.Find("SoundState1");
    ASSERT_NE(music, nullptr);
    // With rendering off the clip has no samples but still knows its length, which is what a
    // source on a silent device needs to keep time.
    EXPECT_TRUE(music->samples().empty());
    EXPECT_GT(music->length(), 5.0f);
}
