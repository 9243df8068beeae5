#pragma once

#include "platform/audio/Synth.h"
#include "platform/core/Component.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace pf
{

class AudioDevice;
class AudioSource;

// A sound the game plays: an effect or a music track, as mono samples at the rate it was made for.
// A clip may also carry only its length (made for a silent run): it then plays as silence.
// Clips longer than kStreamSeconds (the music) are streamed to the mixer as they play: a tune as its
// notes, synthesized a buffer at a time to the 16-bit samples it would have rendered whole, and other
// long clips as 16-bit samples. The short ones keep float samples, which are the mixer's chunks.
class AudioClip
{
public:
    static constexpr float kStreamSeconds = 4.0f;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    AudioClip(std::string name, int sampleRate, std::size_t frames);
    // A streamed clip whose samples come later, from another thread (Fill): until then it plays as
    // silence, keeping its time.
    static std::unique_ptr<AudioClip> Pending(std::string name, int sampleRate, std::size_t frames);
    void Fill(const std::vector<float>& samples);
    // Fills a streamed clip with a tune, played from its notes (see MusicScore); rendered whole into
    // 16-bit samples when it cannot be. A buffer lent for the piece makes it quicker (MusicScore::Prepare).
    void Compose(const MusicDesc& music, std::vector<float>* piece = nullptr);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    std::size_t frames() const { return m_frames; }
    float length() const { return static_cast<float>(static_cast<double>(m_frames) / m_sampleRate); }
    // A short clip's samples; empty for a length-only or a streamed clip.
    const std::vector<float>& samples() const { return m_samples; }
    // A streamed clip's 16-bit samples (once ready); empty otherwise, and for a composed tune.
    const std::vector<std::int16_t>& pcm() const { return m_pcm; }
    // A composed tune's notes (once ready); nullptr otherwise.
    const MusicScore* score() const { return m_score.get(); }
    bool streamed() const { return m_streamed; }
    bool ready() const { return m_ready.load(std::memory_order_acquire); }
    // Every sample as a float, whichever way the clip keeps them (for tools and checks; allocates).
    std::vector<float> CopySamples() const;

    // Readies the clip for the open device, so that its first play allocates nothing. False when the
    // device is silent, or the clip has no samples or another sample rate: it then plays as silence.
    bool Prepare(AudioDevice& device) const;

private:
    friend class AudioDevice;
    friend class AudioSource;
    Mix_Chunk* ChunkFor(AudioDevice& device) const;

    std::string m_name;
    int m_sampleRate;
    std::size_t m_frames;
    std::vector<float> m_samples;
    std::vector<std::int16_t> m_pcm;
    std::unique_ptr<MusicScore> m_score;
    // The voices the sound thread plays the score with while the clip is the device's stream.
    mutable std::vector<ToneVoice> m_voices;
    bool m_streamed = false;
    std::atomic<bool> m_ready{true};
    mutable Mix_Chunk* m_chunk = nullptr; // points into m_samples; made once, on first need
};

// Keeps the mixed output under full scale when many sounds overlap: it drops the gain at once on a
// peak above the ceiling and lets it recover smoothly; quieter sound passes through untouched.
class Limiter
{
public:
    explicit Limiter(int sampleRate, float ceiling = 0.98f, float releaseSeconds = 0.08f);
    void Process(float* samples, std::size_t count);
    float gain() const { return m_gain; }
    float ceiling() const { return m_ceiling; }

private:
    float m_ceiling;
    float m_recover;
    float m_gain = 1.0f;
};

enum class AudioBackend
{
    Null, // no sound at all (headless runs)
    Sdl,  // SDL_mixer on the system's sound device
};

// The game's sound output, opened once at start-up. On the SDL backend it mixes every audio source
// into one mono float stream at sampleRate, through the limiter. When the device cannot be opened (or
// on the null backend) the game runs silently: sources then keep time with the game's unscaled clock.
class AudioDevice
{
public:
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr int kInitialChannels = 16;

    explicit AudioDevice(AudioBackend backend, int sampleRate = kDefaultSampleRate);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The device sources play through: the one opened last and still alive, or nullptr.
    static AudioDevice* Current();

    // True when sound is really mixed (the SDL backend opened).
    bool isOpen() const { return m_open; }
    // Why the SDL backend stayed silent; empty when it opened or on the null backend.
    const std::string& error() const { return m_error; }
    // The rate clips should be made at.
    int sampleRate() const { return m_sampleRate; }
    // Mixer channels in use by audio sources, and allocated.
    int channelsInUse() const { return m_channelsInUse; }
    int channelsAllocated() const { return m_channelsAllocated; }
    std::uint32_t serial() const { return m_serial; }

    // The largest magnitudes mixed since the last reset, before and after the limiter.
    float inputPeak() const { return m_inputPeak.load(); }
    float outputPeak() const { return m_outputPeak.load(); }
    void ResetPeaks();

private:
    friend class AudioSource;
    friend class AudioClip;
    // The one streamed clip playing (the music), fed to the mixer by StreamHook on the sound thread.
    struct Stream
    {
        const AudioClip* clip = nullptr;
        const AudioSource* owner = nullptr;
        std::size_t position = 0;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
        bool ended = false;
    };
    int AcquireChannel();
    void ReleaseChannel(int channel);
    static void PostMix(void* user, unsigned char* stream, int bytes);
    static void StreamHook(void* user, unsigned char* stream, int bytes);
    static void StreamScore(Stream& s, float* out, std::size_t count, float gain);
    void StartStream(const AudioSource* owner, const AudioClip* clip, bool loop, float volume);
    void StopStream(const AudioSource* owner);
    // The stream stops if it plays this clip, which is going away (the sound thread reads it until then).
    void ForgetStream(const AudioClip* clip);
    void PauseStream(const AudioSource* owner, bool paused);
    void SetStreamVolume(const AudioSource* owner, float volume);
    bool StreamPlaying(const AudioSource* owner);

    bool m_open = false;
    std::string m_error;
    int m_sampleRate;
    std::uint32_t m_serial;
    int m_channelsAllocated = 0;
    int m_channelsInUse = 0;
    std::vector<int> m_freeChannels;
    Limiter m_limiter;
    std::mutex m_streamLock; // the sound thread holds it for one buffer at most
    Stream m_stream;
    std::atomic<float> m_inputPeak{0.0f};
    std::atomic<float> m_outputPeak{0.0f};
    AudioDevice* m_previous = nullptr;
};

// The two volumes the player sets: every source plays on one of them.
enum class AudioBus : std::uint8_t
{
    Effects,
    Music,
    Count
};

// An audio source on a scene object: plays one clip at a time, once or looping, at a volume.
// Each source has its own mixer channel while the device is open. `isPlaying` is false once the
// clip has ended, while paused and after Stop; a silent source counts its clip's length on the game's
// unscaled clock (sound ignores the time scale), so it reports playing for as long as it would be heard.
class AudioSource : public Component
{
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClip* clip() const { return m_clip; }
    // A new clip stops what the source was playing.
    void SetClip(const AudioClip* clip);
    float volume() const { return m_volume; }
    // 0 to 1; applies at once, also to a clip already playing. What is heard is this times its bus's.
    void SetVolume(float volume);
    AudioBus bus() const { return m_bus; }
    void SetBus(AudioBus bus);
    // 0 to 1 for every source on the bus, at once (1 at start-up).
    static void SetBusVolume(AudioBus bus, float volume);
    static float BusVolume(AudioBus bus);
    bool loop() const { return m_loop; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { m_loop = loop; }

    // Starts the clip from its beginning (also when paused or already playing). No clip: stops.
    void Play();
    // Holds the clip where it is; UnPause continues from there. Nothing happens when not playing.
    void Pause();
    void UnPause();
    void Stop();

    bool isPlaying() const;
    bool isPaused() const { return m_state == State::Paused; }
    // Seconds since Play, without the paused time; for a looping clip it keeps counting.
    double playedSeconds() const;
    // The mixer channel of this source, or -1 (silent, or not played yet).
    int channel() const { return m_channel; }

    // A deactivated source falls silent, as if stopped.
    void OnDisable() override;

private:
    enum class State
    {
        Stopped,
        Playing,
        Paused,
    };
    double Now() const;
    bool ChannelLive() const;
    void ApplyChannelVolume();

    const AudioClip* m_clip = nullptr;
    float m_volume = 1.0f;
    AudioBus m_bus = AudioBus::Effects;
    bool m_loop = false;
    State m_state = State::Stopped;
    bool m_audible = false;   // the current play went to a mixer channel (or to the stream)
    bool m_streaming = false; // the current play is the device's stream
    double m_startTime = 0.0;
    double m_pausedAt = 0.0;
    double m_pausedTotal = 0.0;
    int m_channel = -1;
    std::uint32_t m_channelDevice = 0;
};

} // namespace pf
