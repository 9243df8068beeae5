// Sound: synthesizing every clip at start-up, starting effects during play, and the output limiter,
// each beside the raw SDL_mixer or SDL call doing the same work where there is one.
#include "AllocCounter.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBank.h"
#include "platform/audio/Synth.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputText.h"
#include "platform/core/World.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::string SoundsDir()
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "sounds").string();
}

// Start-up: read and synthesize every sound file. budget_frames: how many 16.7 ms frames it costs;
// samples_mib: the memory the rendered samples take.
void BM_SynthesizeAllSounds(benchmark::State& state)
{
    std::size_t clips = 0;
    std::size_t bytes = 0;
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        pf::AudioBank bank;
        std::vector<std::string> errors;
        bank.Load(SoundsDir(), pf::AudioBankOptions{}, errors);
        clips = bank.clips().size();
        bytes = 0;
        for (const auto& clip : bank.clips())
        {
            bytes += clip->samples().size() * sizeof(float) + clip->pcm().size() * sizeof(std::int16_t);
        }
        benchmark::DoNotOptimize(bank.clips().data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["clips"] = static_cast<double>(clips);
    state.counters["samples_mib"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["budget_frames"] = seconds / static_cast<double>(state.iterations()) * 60.0;
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

std::unique_ptr<pf::AudioClip> ShortClip(int rate)
{
    return std::make_unique<pf::AudioClip>("shot", rate, std::vector<float>(rate / 10, 0.1f));
}

// A frame of the sound manager's effect pool: look for an idle source among 16 and start a shot on it.
void BM_PlayEffectOnPool(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pf::AudioDevice device(pf::AudioBackend::Sdl);
    pf::World world;
    auto clip = ShortClip(device.sampleRate());
    pf::GameObject* manager = world.scene().Create("SoundManager");
    std::vector<pf::AudioSource*> sources;
    for (int i = 0; i < 16; ++i)
    {
        sources.push_back(manager->AddComponent<pf::AudioSource>());
        sources.back()->SetClip(clip.get());
        sources.back()->Play();
    }
    const std::size_t before = bench::AllocationCount();
    std::size_t next = 0;
    for (auto _ : state)
    {
        pf::AudioSource* idle = nullptr;
        for (pf::AudioSource* s : sources)
        {
            if (!s->isPlaying())
            {
                idle = s;
                break;
            }
        }
        pf::AudioSource* chosen = idle != nullptr ? idle : sources[next++ % sources.size()];
        chosen->SetVolume(1.0f);
        chosen->Play();
    }
    state.counters["allocs_per_iter"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    world.scene().Destroy(manager);
    world.scene().FlushDestroyed();
}
BENCHMARK(BM_PlayEffectOnPool)->Unit(benchmark::kNanosecond);

// The same work on bare SDL_mixer channels.
void BM_PlayEffectOnPool_RawMixer(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 1, 512, nullptr, 0);
    Mix_AllocateChannels(16);
    std::vector<float> samples(4410, 0.1f);
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), static_cast<Uint32>(samples.size() * 4));
    for (int c = 0; c < 16; ++c)
    {
        Mix_PlayChannel(c, chunk, 0);
    }
    int next = 0;
    for (auto _ : state)
    {
        int idle = -1;
        for (int c = 0; c < 16; ++c)
        {
            if (Mix_Playing(c) == 0)
            {
                idle = c;
                break;
            }
        }
        const int chosen = idle >= 0 ? idle : next++ % 16;
        Mix_Volume(chosen, MIX_MAX_VOLUME);
        Mix_HaltChannel(chosen);
        Mix_PlayChannel(chosen, chunk, 0);
    }
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
BENCHMARK(BM_PlayEffectOnPool_RawMixer)->Unit(benchmark::kNanosecond);

// One mixer buffer (512 samples) through the limiter, beside SDL mixing one more clip into it.
void BM_LimiterBlock(benchmark::State& state)
{
    pf::Limiter limiter(44100);
    std::vector<float> block(512);
    for (std::size_t i = 0; i < block.size(); ++i)
    {
        block[i] = (i % 64 < 32 ? 1.3f : -1.3f);
    }
    std::vector<float> work = block;
    for (auto _ : state)
    {
        work = block;
        limiter.Process(work.data(), work.size());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_LimiterBlock);

void BM_LimiterBlock_RawSdlMix(benchmark::State& state)
{
    std::vector<float> block(512, 0.5f);
    std::vector<float> work = block;
    for (auto _ : state)
    {
        work = block;
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(work.data()),
                           reinterpret_cast<const Uint8*>(block.data()), AUDIO_F32SYS,
                           static_cast<Uint32>(block.size() * 4), SDL_MIX_MAXVOLUME);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_LimiterBlock_RawSdlMix);

// One mixer buffer (512 samples) of the busiest tune synthesized from its notes, as the music stream
// plays it, beside mixing 512 samples SDL already holds. buffer_share: the part of the buffer's own
// 11.6 ms the synthesis takes; tune_kib: what the tune keeps while it plays (its notes and voices),
// samples_kib: what its 16-bit samples would take.
void BM_TuneBufferFromNotes(benchmark::State& state)
{
    std::string text;
    std::string error;
    pf::ReadWholeFile(SoundsDir() + "/SoundState7.json", 1u << 20, text, error);
    pf::SoundDesc sound;
    pf::ParseSound(text, sound, error);
    pf::MusicScore score;
    score.Prepare(sound.music, 44100);
    std::vector<pf::ToneVoice> voices = score.MakeVoices();
    float block[512];
    std::size_t position = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (position + 512 > score.frames())
        {
            position = 0;
        }
        score.Read(voices, position, block, 512);
        position += 512;
        benchmark::DoNotOptimize(block);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["buffer_share"] = seconds / static_cast<double>(state.iterations()) / (512.0 / 44100.0);
    state.counters["tune_kib"] =
        static_cast<double>(score.memoryBytes() + voices.capacity() * sizeof(pf::ToneVoice)) / 1024.0;
    state.counters["samples_kib"] = static_cast<double>(score.frames() * sizeof(std::int16_t)) / 1024.0;
}
BENCHMARK(BM_TuneBufferFromNotes);

void BM_TuneBufferFromNotes_RawSdlMix(benchmark::State& state)
{
    std::vector<float> samples(512, 0.25f);
    std::vector<float> work(512, 0.0f);
    for (auto _ : state)
    {
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(work.data()),
                           reinterpret_cast<const Uint8*>(samples.data()), AUDIO_F32SYS,
                           static_cast<Uint32>(samples.size() * 4), SDL_MIX_MAXVOLUME);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_TuneBufferFromNotes_RawSdlMix);

} // namespace
