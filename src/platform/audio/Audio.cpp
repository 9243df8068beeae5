/*
 * Plays sound through SDL_mixer in two ways: short clips are float samples on a mixer channel,
 * long ones go through a single stream that the music hook fills from 16-bit samples or
 * synthesizes from a score. A source asks the current device for a channel or the stream when it
 * plays, and also keeps time by the world's clock, so it runs to its end without an open device.
 * The limiter works on the finished mix. The hooks run on the mixer's thread: m_streamLock guards
 * the stream, and a clip's ready flag is set only once its data is in place.
 */
#include "platform/audio/Audio.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace pf
{

namespace
{

AudioDevice* s_current = nullptr;
std::uint32_t s_nextSerial = 1;

// The mixer plays every clip in this one format, so a clip's samples are its chunk's data as they are.
constexpr Uint16 kFormat = AUDIO_F32SYS;
constexpr int kChannels = 1;
constexpr int kChunkFrames = 512; // about 12 ms of latency at 44.1 kHz

// A sample as the 16-bit stream keeps it: rounded half away from zero, as lround does, without its cost.
std::int16_t ToPcm16(float sample)
{
    // Clamping first keeps the result within 16 bits even after the half is added: 1.0 gives
    // 32767.5, cut to 32767. The cast cuts towards zero, so the half takes the sample's sign: 0.5
    // gives 16383.5, then 16384, and -0.5 gives -16384.
    const float s = std::clamp(sample, -1.0f, 1.0f) * 32767.0f;
    return static_cast<std::int16_t>(s >= 0.0f ? s + 0.5f : s - 0.5f);
}

// Samples of a score synthesized at once on the sound thread.
constexpr std::size_t kScoreBlock = 256;

// A plain load and store are enough because only PostMix, on the mixer's thread, raises the peaks.
void RaisePeak(std::atomic<float>& peak, float value)
{
    if (value > peak.load(std::memory_order_relaxed))
    {
        peak.store(value, std::memory_order_relaxed);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------- clip

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : m_name(std::move(name)), m_sampleRate(std::max(sampleRate, 1)), m_frames(samples.size()),
      m_samples(std::move(samples))
{
    if (static_cast<double>(m_frames) <= static_cast<double>(kStreamSeconds) * m_sampleRate)
    {
        return;
    }
    m_streamed = true;
    std::vector<float> samples16;
    // Leaves m_samples empty, so the float copy is freed when the constructor returns and only the
    // 16-bit one stays. m_frames keeps the length.
    samples16.swap(m_samples);
    Fill(samples16);
}

// Makes a streamed clip whose length is known before its sound. It can be played at once: the
// stream stays silent at position 0 until Fill or Compose sets m_ready.
std::unique_ptr<AudioClip> AudioClip::Pending(std::string name, int sampleRate, std::size_t frames)
{
    auto clip = std::make_unique<AudioClip>(std::move(name), sampleRate, frames);
    clip->m_streamed = true;
    clip->m_ready.store(false, std::memory_order_relaxed);
    return clip;
}

// Samples beyond the announced m_frames are dropped. The release store has to come last, so that a
// thread which sees the flag through an acquiring load also sees the finished m_pcm.
void AudioClip::Fill(const std::vector<float>& samples)
{
    std::vector<std::int16_t> pcm(std::min(samples.size(), m_frames));
    for (std::size_t i = 0; i < pcm.size(); ++i)
    {
        pcm[i] = ToPcm16(samples[i]);
    }
    m_pcm.swap(pcm);
    m_ready.store(true, std::memory_order_release);
}

// Keeps the tune as a score to be synthesized while it plays. If the score cannot be prepared, or
// its length differs from the m_frames already announced, the whole tune is rendered and stored
// through Fill instead. The voices and score are set before m_ready, since the stream hook uses
// them as soon as it sees the flag.
void AudioClip::Compose(const MusicDesc& music, std::vector<float>* piece)
{
    auto score = std::make_unique<MusicScore>();
    if (!score->Prepare(music, m_sampleRate, piece) || score->frames() != m_frames)
    {
        SoundDesc sound;
        sound.kind = SoundDesc::Kind::Music;
        sound.music = music;
        std::vector<float> samples;
        Synth::Render(sound, m_sampleRate, samples);
        Fill(samples);
        return;
    }
    m_voices = score->MakeVoices();
    m_score = std::move(score);
    m_ready.store(true, std::memory_order_release);
}

// A streamed clip that is not ready gives an empty result, as its m_samples is empty. A score is
// read with voices of its own, so a tune playing from m_voices is not disturbed, and goes through
// 16 bits to match what is heard.
std::vector<float> AudioClip::CopySamples() const
{
    if (!streamed() || !ready())
    {
        return m_samples;
    }
    if (m_score != nullptr)
    {
        std::vector<float> out(m_score->frames());
        std::vector<ToneVoice> voices = m_score->MakeVoices();
        m_score->Read(voices, 0, out.data(), out.size());
        for (float& s : out)
        {
            s = static_cast<float>(ToPcm16(s)) / 32767.0f;
        }
        return out;
    }
    std::vector<float> out(m_pcm.size());
    for (std::size_t i = 0; i < m_pcm.size(); ++i)
    {
        out[i] = static_cast<float>(m_pcm[i]) / 32767.0f;
    }
    return out;
}

AudioClip::AudioClip(std::string name, int sampleRate, std::size_t frames)
    : m_name(std::move(name)), m_sampleRate(std::max(sampleRate, 1)), m_frames(frames)
{
}

AudioClip::~AudioClip()
{
    // Halts any channel or stream still playing it before the memory goes. A clip never played (every
    // clip of a headless run) has nothing to free and leaves the mixer library unopened.
    if (AudioDevice* device = AudioDevice::Current(); device != nullptr && streamed())
    {
        device->ForgetStream(this);
    }
    if (m_chunk != nullptr)
    {
        // Also halts channels playing the chunk. The samples are not freed with it, because a
        // chunk from Mix_QuickLoad_RAW only borrows them; m_samples goes after this body.
        Mix_FreeChunk(m_chunk);
    }
}

// Makes the chunk on first use and keeps it. It points into m_samples without a copy, so that
// vector must not change afterwards. Nothing resamples here, so a clip of another rate is refused
// rather than played at the wrong pitch.
Mix_Chunk* AudioClip::ChunkFor(AudioDevice& device) const
{
    if (!device.isOpen() || m_samples.empty() || device.sampleRate() != m_sampleRate)
    {
        return nullptr;
    }
    if (m_chunk == nullptr)
    {
        auto* data = reinterpret_cast<Uint8*>(const_cast<float*>(m_samples.data()));
        m_chunk = Mix_QuickLoad_RAW(data, static_cast<Uint32>(m_samples.size() * sizeof(float)));
    }
    return m_chunk;
}

bool AudioClip::Prepare(AudioDevice& device) const
{
    if (streamed())
    {
        return device.isOpen() && device.sampleRate() == m_sampleRate;
    }
    return ChunkFor(device) != nullptr;
}

// ------------------------------------------------------------------------------------------- limiter

Limiter::Limiter(int sampleRate, float ceiling, float releaseSeconds)
    : m_ceiling(ceiling),
      m_recover(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * static_cast<float>(sampleRate))))
{
}

// The gain drops at once for a loud sample and then climbs back towards 1 by the fraction
// m_recover per sample. With a ceiling of 0.8 and gain 1, a sample of 1.6 sets the gain to 0.5 and
// comes out at 0.8. m_gain carries the recovery over to the next buffer.
void Limiter::Process(float* samples, std::size_t count)
{
    float gain = m_gain;
    for (std::size_t i = 0; i < count; ++i)
    {
        gain += (1.0f - gain) * m_recover;
        const float magnitude = std::fabs(samples[i]);
        if (magnitude * gain > m_ceiling)
        {
            gain = m_ceiling / magnitude;
        }
        samples[i] = std::clamp(samples[i] * gain, -m_ceiling, m_ceiling); // against rounding at the ceiling
    }
    m_gain = gain;
}

// -------------------------------------------------------------------------------------------- device

AudioDevice::AudioDevice(AudioBackend backend, int sampleRate)
    : m_sampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate), m_serial(s_nextSerial++),
      m_limiter(m_sampleRate), m_previous(s_current)
{
    // Done before opening is tried, so Current() may return a device that is silent or failed to
    // open; users have to test isOpen() as well as null.
    s_current = this;
    if (backend == AudioBackend::Null)
    {
        return;
    }
    if (m_previous != nullptr && m_previous->m_open)
    {
        m_error = "another sound device is already open";
    }
    else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        m_error = SDL_GetError();
    }
    else if (Mix_OpenAudioDevice(m_sampleRate, kFormat, kChannels, kChunkFrames, nullptr, 0) != 0)
    {
        m_error = Mix_GetError();
        // The destructor quits the subsystem only for an open device, so a failed opening has to
        // undo its own init here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (!m_error.empty())
    {
        Log("sound: cannot open the sound device (%s); the game runs silently", m_error.c_str());
        return;
    }
    // Opening with no allowed changes makes SDL convert for the hardware, so the hooks below can
    // treat their buffers as mono floats at m_sampleRate.
    m_open = true;
    m_channelsAllocated = Mix_AllocateChannels(kInitialChannels);
    Mix_HookMusic(&AudioDevice::StreamHook, this);
    Mix_SetPostMix(&AudioDevice::PostMix, this);
    // The mixer takes a pause time of 0 ms since start-up for "not paused".
    while (SDL_GetTicks() == 0)
    {
        SDL_Delay(1);
    }
}

AudioDevice::~AudioDevice()
{
    if (m_open)
    {
        // The hooks hold this device's address, so they are removed before the mixer closes and
        // the members go.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);
        host::StopAudio();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (s_current == this)
    {
        s_current = m_previous;
    }
}

AudioDevice* AudioDevice::Current()
{
    return s_current;
}

void AudioDevice::ResetPeaks()
{
    m_inputPeak.store(0.0f);
    m_outputPeak.store(0.0f);
}

// Reuses released channels first. When none is free, the numbers handed out so far are all in use,
// so the count gives the next one: with 0, 1 and 2 taken it rises to 4 and channel 3 is returned.
int AudioDevice::AcquireChannel()
{
    if (!m_open)
    {
        return -1;
    }
    m_channelsInUse += 1;
    if (!m_freeChannels.empty())
    {
        const int channel = m_freeChannels.back();
        m_freeChannels.pop_back();
        return channel;
    }
    const int channel = m_channelsInUse - 1;
    if (channel >= m_channelsAllocated)
    {
        m_channelsAllocated = Mix_AllocateChannels(std::max(kInitialChannels, m_channelsAllocated * 2));
    }
    return channel;
}

// The next source may get this channel, so it goes back silent and at full volume.
void AudioDevice::ReleaseChannel(int channel)
{
    if (!m_open || channel < 0)
    {
        return;
    }
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    m_freeChannels.push_back(channel);
    m_channelsInUse -= 1;
}

// Runs after the stream and channels are mixed, and measures the peak on both sides of the
// limiter.
void AudioDevice::PostMix(void* user, unsigned char* stream, int bytes)
{
    auto* device = static_cast<AudioDevice*>(user);
    auto* samples = reinterpret_cast<float*>(stream);
    const auto count = static_cast<std::size_t>(bytes) / sizeof(float);
    float in = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        in = std::max(in, std::fabs(samples[i]));
    }
    device->m_limiter.Process(samples, count);
    float out = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        out = std::max(out, std::fabs(samples[i]));
    }
    RaisePeak(device->m_inputPeak, in);
    RaisePeak(device->m_outputPeak, out);
}

// The stream is written first into the cleared buffer; the channels are mixed over it.
void AudioDevice::StreamHook(void* user, unsigned char* stream, int bytes)
{
    auto* device = static_cast<AudioDevice*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const auto count = static_cast<std::size_t>(bytes) / sizeof(float);
    std::fill(out, out + count, 0.0f);
    // Held until the buffer is full, so once ForgetStream has returned the hook no longer touches
    // that clip. The early returns below leave the zeros written above, which is silence.
    std::lock_guard<std::mutex> lock(device->m_streamLock);
    Stream& s = device->m_stream;
    if (s.clip == nullptr || s.paused || s.ended || !s.clip->ready())
    {
        return; // a tune still being made keeps its place at the start
    }
    // The samples stay in 16-bit scale, so one factor both applies the volume and brings them back
    // to -1 to 1.
    const float gain = s.volume / 32767.0f;
    if (s.clip->m_score != nullptr)
    {
        StreamScore(s, out, count, gain);
        return;
    }
    const std::vector<std::int16_t>& pcm = s.clip->pcm();
    for (std::size_t i = 0; i < count; ++i)
    {
        if (s.position >= pcm.size())
        {
            if (!s.loop)
            {
                s.ended = true;
                return;
            }
            s.position = 0;
        }
        out[i] = static_cast<float>(pcm[s.position++]) * gain;
    }
}

// The tune synthesized a block at a time into the very samples its 16-bit rendering would hold.
void AudioDevice::StreamScore(Stream& s, float* out, std::size_t count, float gain)
{
    const MusicScore& score = *s.clip->m_score;
    const std::size_t frames = score.frames();
    // Without this a looping empty score would get n = 0 forever and the loop would never end.
    if (frames == 0)
    {
        return;
    }
    float block[kScoreBlock];
    std::size_t i = 0;
    while (i < count)
    {
        if (s.position >= frames)
        {
            if (!s.loop)
            {
                s.ended = true;
                return;
            }
            s.position = 0;
        }
        // A block ends at the buffer's end, the block size or the tune's end, whichever is
        // nearest. At position 900 of 1000 with 512 to fill and looping, the blocks are 100, 256
        // and 156, leaving the position at 412.
        const std::size_t n = std::min({count - i, kScoreBlock, frames - s.position});
        score.Read(s.clip->m_voices, s.position, block, n);
        for (std::size_t j = 0; j < n; ++j)
        {
            out[i + j] = static_cast<float>(ToPcm16(block[j])) * gain;
        }
        s.position += n;
        i += n;
    }
}

// There is one stream, so this replaces whatever was playing; the former owner then gets false
// from StreamPlaying.
void AudioDevice::StartStream(const AudioSource* owner, const AudioClip* clip, bool loop, float volume)
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    m_stream = Stream{clip, owner, 0, volume, loop, false, false};
}

void AudioDevice::StopStream(const AudioSource* owner)
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    // A source that has lost the stream to another must not stop the new owner's tune.
    if (m_stream.owner == owner)
    {
        m_stream = Stream{};
    }
}

void AudioDevice::ForgetStream(const AudioClip* clip)
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    if (m_stream.clip == clip)
    {
        m_stream = Stream{};
    }
}

void AudioDevice::PauseStream(const AudioSource* owner, bool paused)
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    if (m_stream.owner == owner)
    {
        m_stream.paused = paused;
    }
}

void AudioDevice::SetStreamVolume(const AudioSource* owner, float volume)
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    if (m_stream.owner == owner)
    {
        m_stream.volume = volume;
    }
}

// A paused stream, or one whose clip is not ready yet, still counts as playing; only reaching the
// end without looping sets ended.
bool AudioDevice::StreamPlaying(const AudioSource* owner)
{
    std::lock_guard<std::mutex> lock(m_streamLock);
    return m_stream.owner == owner && m_stream.clip != nullptr && !m_stream.ended;
}

// -------------------------------------------------------------------------------------------- source

namespace
{
// A bus added to AudioBus needs its own 1.0f here, as entries left out start at 0 and would be
// silent.
std::array<float, static_cast<std::size_t>(AudioBus::Count)> s_busVolume = {1.0f, 1.0f};
std::vector<AudioSource*> s_sources; // every living source, so that a bus change reaches the playing ones
} // namespace

AudioSource::AudioSource()
{
    s_sources.push_back(this);
}

AudioSource::~AudioSource()
{
    s_sources.erase(std::remove(s_sources.begin(), s_sources.end(), this), s_sources.end());
    if (m_streaming && AudioDevice::Current() != nullptr && AudioDevice::Current()->isOpen())
    {
        AudioDevice::Current()->StopStream(this);
    }
    if (ChannelLive())
    {
        AudioDevice::Current()->ReleaseChannel(m_channel);
    }
}

void AudioSource::SetBusVolume(AudioBus bus, float volume)
{
    if (bus == AudioBus::Count)
    {
        return;
    }
    s_busVolume[static_cast<std::size_t>(bus)] = std::clamp(volume, 0.0f, 1.0f);
    for (AudioSource* source : s_sources)
    {
        if (source->m_bus == bus)
        {
            source->ApplyChannelVolume();
        }
    }
}

float AudioSource::BusVolume(AudioBus bus)
{
    return bus == AudioBus::Count ? 1.0f : s_busVolume[static_cast<std::size_t>(bus)];
}

void AudioSource::SetBus(AudioBus bus)
{
    if (bus == AudioBus::Count)
    {
        return;
    }
    m_bus = bus;
    ApplyChannelVolume();
}

void AudioSource::ApplyChannelVolume()
{
    if (m_streaming && AudioDevice::Current() != nullptr && AudioDevice::Current()->isOpen())
    {
        AudioDevice::Current()->SetStreamVolume(this, m_volume * BusVolume(m_bus));
    }
    if (ChannelLive())
    {
        // The mixer takes whole steps up to 128: a volume of 0.5 on a bus at 0.5 gives 32.
        Mix_Volume(m_channel, static_cast<int>(std::lround(m_volume * BusVolume(m_bus) * MIX_MAX_VOLUME)));
    }
}

// Unscaled time, so changing the game's time scale does not change how long a sound lasts. Without
// a game object the clock stands at 0.
double AudioSource::Now() const
{
    return gameObject() != nullptr ? world().time().unscaledTime : 0.0;
}

// A channel number means something only on the device that gave it, so after a change of device
// the serial no longer matches and the old number is ignored.
bool AudioSource::ChannelLive() const
{
    const AudioDevice* device = AudioDevice::Current();
    return m_channel >= 0 && device != nullptr && device->isOpen() && device->serial() == m_channelDevice;
}

void AudioSource::SetClip(const AudioClip* clip)
{
    if (clip == m_clip)
    {
        return;
    }
    Stop();
    m_clip = clip;
}

void AudioSource::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyChannelVolume();
}

// Starts from the beginning even when already playing. The state becomes Playing before a device
// is looked for, and m_audible only once sound has been started; the returns in between leave a
// silent source that ends by the clock.
void AudioSource::Play()
{
    if (m_clip == nullptr)
    {
        Stop();
        return;
    }
    Stop();
    m_state = State::Playing;
    m_startTime = Now();
    m_pausedTotal = 0.0;
    m_audible = false;

    AudioDevice* device = AudioDevice::Current();
    if (device == nullptr || !device->isOpen())
    {
        return;
    }
    if (m_clip->streamed())
    {
        if (device->sampleRate() != m_clip->sampleRate())
        {
            return;
        }
        device->StartStream(this, m_clip, m_loop, m_volume * BusVolume(m_bus));
        m_streaming = true;
        m_audible = true;
        return;
    }
    Mix_Chunk* chunk = m_clip->ChunkFor(*device);
    if (chunk == nullptr)
    {
        return;
    }
    // The channel is kept from one Play to the next and given back only by the destructor.
    if (!ChannelLive())
    {
        m_channel = device->AcquireChannel();
        m_channelDevice = device->serial();
    }
    ApplyChannelVolume();
    m_audible = Mix_PlayChannel(m_channel, chunk, m_loop ? -1 : 0) >= 0;
}

void AudioSource::Pause()
{
    // Also turns away a sound that has run out, whose state still says Playing. For a stream,
    // isPlaying has just checked the device, so it can be used below without a test.
    if (!isPlaying())
    {
        return;
    }
    m_state = State::Paused;
    m_pausedAt = Now();
    if (m_audible && m_streaming)
    {
        AudioDevice::Current()->PauseStream(this, true);
    }
    else if (m_audible && ChannelLive())
    {
        Mix_Pause(m_channel);
    }
}

void AudioSource::UnPause()
{
    if (m_state != State::Paused)
    {
        return;
    }
    m_state = State::Playing;
    m_pausedTotal += Now() - m_pausedAt;
    if (m_audible && m_streaming)
    {
        AudioDevice::Current()->PauseStream(this, false);
    }
    else if (m_audible && ChannelLive())
    {
        Mix_Resume(m_channel);
    }
}

void AudioSource::Stop()
{
    if (m_state == State::Stopped)
    {
        return;
    }
    const bool wasPaused = m_state == State::Paused;
    m_state = State::Stopped;
    m_audible = false;
    if (m_streaming)
    {
        m_streaming = false;
        if (AudioDevice* device = AudioDevice::Current(); device != nullptr && device->isOpen())
        {
            device->StopStream(this);
        }
    }
    if (ChannelLive())
    {
        // Lifts the pause before halting, so that the channel is not left paused for its next
        // sound.
        if (wasPaused)
        {
            Mix_Resume(m_channel);
        }
        Mix_HaltChannel(m_channel);
    }
}

void AudioSource::OnDisable()
{
    Stop();
}

// Started at 10, paused at 12 and resumed at 15, m_pausedTotal is 3, so at 16 the result is 3.
// During the pause it stays at 2, since m_pausedAt stands in for the time.
double AudioSource::playedSeconds() const
{
    if (m_state == State::Stopped)
    {
        return 0.0;
    }
    const double until = m_state == State::Paused ? m_pausedAt : Now();
    return until - m_startTime - m_pausedTotal;
}

// Asks whoever makes the sound: the device for the stream, the mixer for a channel, otherwise the
// clock, by which a 2-second clip started at 10 is over at 12 and a looping one goes on. A natural
// end does not change m_state, so it has to be asked here.
bool AudioSource::isPlaying() const
{
    if (m_state != State::Playing || m_clip == nullptr)
    {
        return false;
    }
    if (m_audible && m_streaming)
    {
        AudioDevice* device = AudioDevice::Current();
        return device != nullptr && device->isOpen() && device->StreamPlaying(this);
    }
    if (m_audible && ChannelLive())
    {
        return Mix_Playing(m_channel) != 0;
    }
    return m_loop || playedSeconds() < m_clip->length();
}

} // namespace pf
