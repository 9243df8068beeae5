/*
 * Turns a parsed sound description into mono float samples and can save samples as a 16-bit WAV
 * file. ToneVoice produces one tone as a resumable stream of wave and envelope values; AddTone
 * mixes a whole tone into a buffer, while MusicScore mixes a requested stretch of a piece from one
 * voice per note. Both sum first and scale to the requested peak afterwards. MusicScore::Prepare
 * has to run before Read, which relies on its note positions, offsets and scale. Seeds, step
 * rounding and note order must stay the same in Synth::Render and MusicScore, or their samples
 * drift apart.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pf
{

namespace
{

constexpr double kTwoPi = 6.283185307179586;
constexpr double kMinAttack = 0.002;      // seconds
// Run tests the position counted from the tone's start against this, so updates fall on the same
// samples however a tone is split into calls. At 48000 Hz, 32 samples mean an update about every
// 0.67 ms.
constexpr std::size_t kControlBlock = 32; // samples: pitch and filter move at this rate
// Sizes stack buffers only; ToneVoice::Run carries its state over, so another value gives the same
// samples.
constexpr std::size_t kScratch = 256;     // samples of a tone made at once while playing a score

std::size_t ToneSamples(const Tone& tone, double gate, int sampleRate)
{
    // The sample at the very end of the release is silent already: rounding keeps lengths exact.
    return static_cast<std::size_t>(std::llround(Synth::ToneSeconds(tone, gate) * sampleRate));
}

// Rounds the distance from the start of the piece instead of adding up rounded steps, so the error
// stays within half a sample. At 130 beats per minute, 4 beats and 16 steps per bar and 44100 Hz,
// a step is 5088.46 samples: step 1 lands on 5088 and step 2 on 10177.
std::size_t StepSample(const MusicDesc& music, int step, int sampleRate)
{
    return static_cast<std::size_t>(std::llround(step * music.stepSeconds() * sampleRate));
}

// Measured between two rounded grid positions, so a gate closes exactly on the sample where a note
// on the following step starts. With a step of 5088.46 samples, a one-step note gets 5088 samples
// at step 0 and 5089 at step 1. The subtraction is unsigned, so a note's length must not be
// negative.
double NoteGate(const MusicDesc& music, const MusicDesc::Note& note, int sampleRate)
{
    const auto a = StepSample(music, note.step, sampleRate);
    const auto b = StepSample(music, note.step + note.length, sampleRate);
    return static_cast<double>(b - a) / sampleRate;
}

// A looping piece is exactly its grid long, because release tails wrap round to its start; a
// longer buffer would break the rhythm at the seam. A piece played once grows until the last tail
// has faded.
std::size_t MusicLength(const MusicDesc& music, int sampleRate)
{
    std::size_t length = StepSample(music, music.totalSteps(), sampleRate);
    if (music.loop)
    {
        return length;
    }
    for (const auto& note : music.notes)
    {
        const double gate = NoteGate(music, note, sampleRate);
        length = std::max(length, StepSample(music, note.step, sampleRate) +
                                      ToneSamples(music.instruments[note.instrument], gate, sampleRate));
    }
    return length;
}

// Smooths a jump in a waveform over one sample on either side of it, to reduce aliasing. `t` is
// the phase in [0, 1) with the jump at 0, `dt` the phase step per sample. The correction falls
// towards -1 just after the jump and rises towards 1 just before it, so a step from -1 to 1 passes
// through 0. `dt` must not exceed 0.5, or the two zones would overlap; Control caps it.
float PolyBlep(float t, float dt)
{
    if (t < dt)
    {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt)
    {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// Xorshift generator: a state of zero would stay zero for good, which is why ToneVoice::Start sets
// the lowest bit of its seed.
std::uint32_t NextRandom(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Keeps the top 24 bits, which a float holds exactly, and maps them to [-1, 1): 0 gives -1, and
// 16777215 gives just under 1.
float RandomSigned(std::uint32_t& state)
{
    return static_cast<float>(NextRandom(state) >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

} // namespace

// An effect lasts until its latest layer has ended, delay included; without layers the length is
// 0.
std::size_t Synth::Length(const SoundDesc& sound, int sampleRate)
{
    std::size_t length = 0;
    if (sound.kind == SoundDesc::Kind::Effect)
    {
        for (const auto& layer : sound.effect.layers)
        {
            const auto start = static_cast<std::size_t>(std::llround(layer.delay * sampleRate));
            length = std::max(length, start + ToneSamples(layer.tone, layer.gate, sampleRate));
        }
        return length;
    }
    return MusicLength(sound.music, sampleRate);
}

void Synth::Render(const SoundDesc& sound, int sampleRate, std::vector<float>& out)
{
    out.assign(Length(sound, sampleRate), 0.0f);
    float peakDb = 0.0f;
    if (sound.kind == SoundDesc::Kind::Effect)
    {
        // A fixed start makes every rendering of the same sound identical, while the step per
        // layer gives two noise layers different values.
        std::uint32_t seed = 0x2545F491u;
        for (const auto& layer : sound.effect.layers)
        {
            seed = seed * 0x9E3779B9u + 1u;
            const auto start = static_cast<std::size_t>(std::llround(layer.delay * sampleRate));
            RenderTone(layer.tone, layer.tone.pitch, layer.gate, sampleRate, seed, 1.0f, out, start, false);
        }
        peakDb = sound.effect.peakDb;
    }
    else
    {
        const MusicDesc& music = sound.music;
        // MusicScore::Prepare starts from the same constant and steps it once per note in the same
        // order; change both together.
        std::uint32_t seed = 0x68E31DA4u;
        for (const auto& note : music.notes)
        {
            seed = seed * 0x9E3779B9u + 1u;
            RenderTone(music.instruments[note.instrument], note.frequency, NoteGate(music, note, sampleRate),
                       sampleRate, seed, note.volume, out, StepSample(music, note.step, sampleRate),
                       music.loop);
        }
        peakDb = music.peakDb;
    }
    float peak = 0.0f;
    for (float s : out)
    {
        peak = std::max(peak, std::fabs(s));
    }
    // Silence has no peak to scale from, and dividing by it would fill the buffer with invalid
    // values.
    if (peak <= 0.0f)
    {
        return;
    }
    // Decibels to a linear factor, divided by the measured peak: -6 dB is about 0.501, so a sum
    // peaking at 2.0 is scaled by about 0.251.
    const float scale = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : out)
    {
        s *= scale;
    }
}

namespace
{
// Declared ahead because RenderTone calls it before its definition; the unnamed namespace reopened
// below is the same one.
float AddTone(const Tone& tone, float frequency, double gateSeconds, int sampleRate, std::uint32_t seed,
              float gain, std::vector<float>& out, std::size_t start, bool wrap);
} // namespace

void Synth::RenderTone(const Tone& tone, float frequency, double gateSeconds, int sampleRate,
                       std::uint32_t seed, float gain, std::vector<float>& out, std::size_t start, bool wrap)
{
    AddTone(tone, frequency, gateSeconds, sampleRate, seed, gain, out, start, wrap);
}

namespace
{

// Synth::RenderTone, giving back the offset it took out of the wave (0 for a tone heard nowhere).
float AddTone(const Tone& tone, float frequency, double gateSeconds, int sampleRate, std::uint32_t seed,
              float gain, std::vector<float>& out, std::size_t start, bool wrap)
{
    const std::size_t total = ToneSamples(tone, gateSeconds, sampleRate);
    const std::size_t size = out.size();
    // An empty buffer has to leave here, as the wrap below takes `start` modulo its size.
    if (total == 0 || size == 0 || (!wrap && start >= size))
    {
        return 0.0f;
    }
    const float amplitude = gain * tone.volume;
    // The wave and the envelope of every sample first: the wave's own offset (a narrow square, a few
    // held noise values) is then taken out under the envelope, so the tone adds nothing to the mean.
    std::vector<float> waves(total);
    std::vector<float> envelopes(total);
    ToneVoice voice;
    voice.Start(tone, frequency, gateSeconds, sampleRate, seed);
    voice.Run(waves.data(), envelopes.data(), total);

    double weighted = 0.0;
    double weights = 0.0;
    for (std::size_t i = 0; i < total; ++i)
    {
        weighted += static_cast<double>(waves[i]) * envelopes[i];
        weights += envelopes[i];
    }
    // The mean of the wave weighted by the envelope, which makes the sum of (wave - offset) *
    // envelope zero apart from rounding. A square with duty 0.25 under a flat envelope averages
    // 0.25 - 0.75 = -0.5, so it then swings between 1.5 and -0.5.
    const float offset = weights > 0.0 ? static_cast<float>(weighted / weights) : 0.0f;
    std::size_t index = wrap ? start % size : start;
    for (std::size_t i = 0; i < total; ++i)
    {
        out[index] += (waves[i] - offset) * envelopes[i] * amplitude;
        ++index;
        // A wrapped tone may go round the buffer more than once here, adding to itself, whereas
        // MusicScore::Prepare refuses such a note.
        if (index >= size)
        {
            if (!wrap)
            {
                break;
            }
            index = 0;
        }
    }
    return offset;
}

} // namespace

// ---- ToneVoice ----

void ToneVoice::Start(const Tone& tone, float frequency, double gateSeconds, int sampleRate,
                      std::uint32_t seed)
{
    // Only the address is kept, so the tone must outlive the voice's use of it and stay where it
    // is.
    m_tone = &tone;
    m_frequency = frequency;
    m_gate = gateSeconds;
    m_total = ToneSamples(tone, gateSeconds, sampleRate);
    m_dt = 1.0 / sampleRate;
    m_toneSeconds = Synth::ToneSeconds(tone, gateSeconds);
    m_slideTime = tone.slideTime > 0.0f ? tone.slideTime : m_toneSeconds;
    m_sweep = tone.lowpass > 0.0f && tone.lowpassEnd > 0.0f && tone.lowpassEnd != tone.lowpass;
    m_sampleRate = static_cast<float>(sampleRate);
    // Even a tone without an attack rises over a couple of milliseconds: a jump from silence clicks.
    m_attack = std::max(static_cast<double>(tone.attack), kMinAttack);
    // The level the envelope has when the gate closes, where the release starts from.
    m_releaseFrom = OpenLevel(gateSeconds);
    m_rng = seed | 1u;
    m_phase = 0.0f;
    m_noise = RandomSigned(m_rng);
    m_y1 = 0.0f;
    m_y2 = 0.0f;
    m_position = 0;
}

// Envelope at `t` seconds while the gate is open. With attack 0.01, decay 0.1, level 0.5, punch
// 0.5 and a gate of 0.11, t = 0.06 lies 0.05 into the decay: the level is 0.75, the punch has half
// faded to a factor of 1.25, and the result is 0.9375. Punch can lift the result above 1; the peak
// scaling of the finished sum takes care of the loudness.
inline float ToneVoice::OpenLevel(double t) const
{
    const Tone& tone = *m_tone;
    if (t < m_attack)
    {
        return static_cast<float>(t / m_attack);
    }
    const double d = t - m_attack;
    float level = tone.level;
    if (tone.decay > 0.0f && d < tone.decay)
    {
        level = 1.0f + (tone.level - 1.0f) * static_cast<float>(d / tone.decay);
    }
    if (tone.punch > 0.0f && m_gate > m_attack)
    {
        level *= 1.0f + tone.punch * static_cast<float>(std::max(0.0, 1.0 - d / (m_gate - m_attack)));
    }
    return level;
}

// Pitch and filter move at the control rate, once per kControlBlock samples from the tone's start.
void ToneVoice::Control()
{
    const Tone& tone = *m_tone;
    const double t0 = static_cast<double>(m_position) * m_dt;
    float semitones = 0.0f;
    if (!tone.arpeggio.empty())
    {
        // With offsets 0, 4, 7 and a step of 0.05 s, t0 = 0.12 picks index 2; later times are held
        // there by the clamp.
        const auto k = static_cast<std::size_t>(t0 / tone.arpeggioStep);
        semitones += tone.arpeggio[std::min(k, tone.arpeggio.size() - 1)];
    }
    if (tone.slide != 0.0f)
    {
        semitones += tone.slide * static_cast<float>(std::min(t0 / m_slideTime, 1.0));
    }
    if (tone.vibratoDepth > 0.0f && t0 >= tone.vibratoDelay)
    {
        semitones += tone.vibratoDepth *
                     static_cast<float>(std::sin(kTwoPi * tone.vibratoRate * (t0 - tone.vibratoDelay)));
    }
    // Twelve semitones double the frequency. The increment below is the share of a period covered
    // per sample, about 0.0092 for 440 Hz at 48000 Hz.
    const float f = semitones == 0.0f ? m_frequency : m_frequency * std::exp2(semitones / 12.0f);
    m_inc = f / m_sampleRate;
    m_blepDt = std::min(m_inc, 0.5f);
    m_lowpassA = 0.0f;
    if (tone.lowpass > 0.0f)
    {
        float cutoff = tone.lowpass;
        if (m_sweep)
        {
            const double u = std::min(t0 / m_toneSeconds, 1.0);
            // Moves by equal ratios, not equal steps in Hz: from 8000 to 500 Hz the halfway point
            // is 2000 Hz.
            cutoff = tone.lowpass * std::pow(tone.lowpassEnd / tone.lowpass, static_cast<float>(u));
        }
        // Stays just below half the sample rate, so 23520 Hz at 48000 Hz.
        cutoff = std::min(cutoff, 0.5f * m_sampleRate * 0.98f);
        m_lowpassA = 1.0f - std::exp(static_cast<float>(-kTwoPi) * cutoff / m_sampleRate);
    }
}

// Continues from where the last call stopped, so a tone made in pieces matches one made at once.
// The first sample after Start is at position 0, where Control runs and sets the increment before
// it is used.
void ToneVoice::Run(float* waves, float* envelopes, std::size_t count)
{
    const Tone& tone = *m_tone;
    // The state in locals over the loop, as one tight loop keeps it in registers.
    float phase = m_phase;
    float noise = m_noise;
    float y1 = m_y1;
    float y2 = m_y2;
    std::uint32_t rng = m_rng;
    std::size_t position = m_position;
    for (std::size_t i = 0; i < count; ++i, ++position)
    {
        if (position % kControlBlock == 0)
        {
            // Control takes its time from the member, which otherwise lags behind the local
            // position during the loop.
            m_position = position;
            Control();
        }
        const double t = static_cast<double>(position) * m_dt;
        float env;
        if (t < m_gate)
        {
            env = OpenLevel(t);
        }
        else
        {
            // A release of 0 counts as finished at once, which also avoids dividing by it.
            const double r = tone.release > 0.0f ? (t - m_gate) / tone.release : 1.0;
            env = r >= 1.0 ? 0.0f : m_releaseFrom * static_cast<float>(1.0 - r);
        }

        float s;
        switch (tone.wave)
        {
        case Wave::Square:
            s = (phase < tone.duty ? 1.0f : -1.0f) + PolyBlep(phase, m_blepDt);
            {
                // The falling edge sits at `duty`, so the phase is shifted to put that edge at 0
                // for PolyBlep: with duty 0.25, phase 0.3 becomes 0.05. It is subtracted because
                // this jump goes down.
                float p2 = phase + 1.0f - tone.duty;
                p2 -= std::floor(p2);
                s -= PolyBlep(p2, m_blepDt);
            }
            break;
        case Wave::Saw:
            s = 2.0f * phase - 1.0f - PolyBlep(phase, m_blepDt);
            break;
        case Wave::Triangle:
        {
            // Starts at zero, rising, so a note starts without a step.
            float p = phase + 0.25f;
            p -= std::floor(p);
            s = 1.0f - 4.0f * std::fabs(p - 0.5f);
            break;
        }
        case Wave::Noise:
        default:
            s = noise;
            break;
        }
        phase += m_inc;
        // Taking off the whole part also covers an increment of 1 or more. Noise draws a new value
        // only on a wrap, so 12000 values per second at 48000 Hz are each held for 4 samples.
        if (phase >= 1.0f)
        {
            phase -= std::floor(phase);
            if (tone.wave == Wave::Noise)
            {
                noise = RandomSigned(rng);
            }
        }
        if (m_lowpassA > 0.0f)
        {
            // Two one-pole filters in a row, for a steeper cut than one gives; a coefficient of 0
            // means no filter.
            y1 += m_lowpassA * (s - y1);
            y2 += m_lowpassA * (y1 - y2);
            s = y2;
        }
        waves[i] = s;
        envelopes[i] = env;
    }
    m_phase = phase;
    m_noise = noise;
    m_y1 = y1;
    m_y2 = y2;
    m_rng = rng;
    m_position = position;
}

// ---- MusicScore ----

bool MusicScore::Prepare(const MusicDesc& music, int sampleRate, std::vector<float>* piece)
{
    // Keeps its own copy, since the voices point to the instruments in it.
    m_music = music;
    m_sampleRate = sampleRate;
    m_frames = MusicLength(m_music, sampleRate);
    m_notes.clear();
    m_notes.reserve(m_music.notes.size());
    m_scale = 1.0f;
    m_scaled = false;
    // Each note's seed and offset as Synth::Render gives them, note after note.
    std::uint32_t seed = 0x68E31DA4u;
    ToneVoice voice;
    float waves[kScratch];
    float envelopes[kScratch];
    for (const auto& note : m_music.notes)
    {
        seed = seed * 0x9E3779B9u + 1u;
        const Tone& tone = m_music.instruments[note.instrument];
        Note n;
        n.start = StepSample(m_music, note.step, sampleRate);
        n.gate = NoteGate(m_music, note, sampleRate);
        n.frequency = note.frequency;
        n.amplitude = note.volume * tone.volume;
        n.seed = seed;
        n.instrument = note.instrument;
        n.total = ToneSamples(tone, n.gate, sampleRate);
        if (m_frames == 0 || (!m_music.loop && n.start >= m_frames))
        {
            n.total = 0; // heard nowhere
        }
        // Mix plays a note as one head and at most one wrapped tail from a single voice, so a note
        // longer than the loop, which would sound over itself, is refused. The notes collected so
        // far stay in place, and the score must not be played after false.
        if (m_music.loop && n.total > m_frames)
        {
            return false;
        }
        // Without a lent buffer the offset is summed here in blocks, in the same order as in
        // AddTone; with one, AddTone returns it below.
        if (n.total > 0 && piece == nullptr)
        {
            voice.Start(tone, n.frequency, n.gate, sampleRate, n.seed);
            double weighted = 0.0;
            double weights = 0.0;
            for (std::size_t i = 0; i < n.total; i += kScratch)
            {
                const std::size_t count = std::min(kScratch, n.total - i);
                voice.Run(waves, envelopes, count);
                for (std::size_t j = 0; j < count; ++j)
                {
                    weighted += static_cast<double>(waves[j]) * envelopes[j];
                    weights += envelopes[j];
                }
            }
            n.offset = weights > 0.0 ? static_cast<float>(weighted / weights) : 0.0f;
        }
        m_notes.push_back(n);
    }

    // The peak of the whole piece sets its level: from the piece rendered whole into the buffer lent
    // (each note's offset taken on the way), or played through a block at a time.
    float peak = 0.0f;
    if (piece != nullptr)
    {
        piece->assign(m_frames, 0.0f);
        for (std::size_t k = 0; k < m_notes.size(); ++k)
        {
            Note& n = m_notes[k];
            // Passes the note's volume alone, because AddTone multiplies by the tone's volume
            // itself. Silent notes are stored too, so index k means the same note in both lists.
            n.offset = AddTone(m_music.instruments[n.instrument], n.frequency, n.gate, sampleRate, n.seed,
                               m_music.notes[k].volume, *piece, n.start, m_music.loop);
        }
        for (float s : *piece)
        {
            peak = std::max(peak, std::fabs(s));
        }
    }
    else
    {
        // Needs the offsets of all notes filled in, as Mix subtracts them. The peak is taken from
        // the unscaled mix; Read applies the scale.
        std::vector<ToneVoice> voices = MakeVoices();
        float block[1024];
        for (std::size_t p = 0; p < m_frames; p += std::size(block))
        {
            const std::size_t count = std::min(std::size(block), m_frames - p);
            Mix(voices, p, block, count);
            for (std::size_t i = 0; i < count; ++i)
            {
                peak = std::max(peak, std::fabs(block[i]));
            }
        }
    }
    if (peak > 0.0f)
    {
        m_scale = std::pow(10.0f, m_music.peakDb / 20.0f) / peak;
        m_scaled = true;
    }
    return true;
}

// Counts capacities, not sizes, since reserved space takes memory too. The voices are not
// included.
std::size_t MusicScore::memoryBytes() const
{
    std::size_t bytes = sizeof(*this) + m_notes.capacity() * sizeof(Note) +
                        m_music.notes.capacity() * sizeof(MusicDesc::Note) +
                        m_music.instruments.capacity() * sizeof(Tone);
    for (const Tone& tone : m_music.instruments)
    {
        bytes += tone.arpeggio.capacity() * sizeof(float);
    }
    return bytes;
}

void MusicScore::Read(std::vector<ToneVoice>& voices, std::size_t position, float* out,
                      std::size_t count) const
{
    Mix(voices, position, out, count);
    if (!m_scaled)
    {
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        out[i] *= m_scale;
    }
}

// Every note adds its samples in the order Synth::Render adds them, so each sum is the very same.
void MusicScore::Mix(std::vector<ToneVoice>& voices, std::size_t position, float* out,
                     std::size_t count) const
{
    std::fill(out, out + count, 0.0f);
    const std::size_t end = position + count;
    // Samples [from, to) of the piece, the first being sample `local` of the note.
    auto play = [&](std::size_t k, std::size_t from, std::size_t to, std::size_t local)
    {
        const Note& n = m_notes[k];
        ToneVoice& voice = voices[k];
        float waves[kScratch];
        float envelopes[kScratch];
        // A voice only runs forwards: one that is past the wanted sample starts again, and one
        // that is behind runs on with its output dropped. In steady playback it is already in
        // place and neither happens.
        if (voice.position() > local)
        {
            voice.Start(m_music.instruments[n.instrument], n.frequency, n.gate, m_sampleRate, n.seed);
        }
        while (voice.position() < local)
        {
            voice.Run(waves, envelopes, std::min(kScratch, local - voice.position()));
        }
        for (std::size_t x = from; x < to; x += kScratch)
        {
            const std::size_t run = std::min(kScratch, to - x);
            voice.Run(waves, envelopes, run);
            float* at = out + (x - position);
            for (std::size_t j = 0; j < run; ++j)
            {
                at[j] += (waves[j] - n.offset) * envelopes[j] * n.amplitude;
            }
        }
    };
    for (std::size_t k = 0; k < m_notes.size(); ++k)
    {
        const Note& n = m_notes[k];
        if (n.total == 0)
        {
            continue;
        }
        // From its start to the end of the piece, then (looping) its tail over the piece's start.
        const std::size_t last = n.start + n.total;
        const std::size_t from = std::max(n.start, position);
        // Stops at the end of the piece, so a block reaching past it is silent there; the loop
        // goes on with a call from position 0.
        const std::size_t to = std::min({last, m_frames, end});
        if (from < to)
        {
            play(k, from, to, from - n.start);
        }
        // In a loop of 96000 samples, a note starting at 90000 with 10000 samples has 4000 left
        // over. At position 0 its tail resumes at sample 6000, where the head stopped; fresh
        // voices run ahead to that point, so the first pass has the tail as well.
        if (m_music.loop && last > m_frames && position < last - m_frames)
        {
            play(k, position, std::min(last - m_frames, end), m_frames - n.start + position);
        }
    }
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
    {
        error = path + ": cannot be written";
        return false;
    }
    // Writes byte by byte, lowest first, as WAV requires whatever the byte order of the machine.
    auto u32 = [&](std::uint32_t v)
    {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](std::uint16_t v)
    {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size of all that follows this field: 36 bytes of remaining header plus the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (float s : samples)
    {
        // Samples outside [-1, 1] would overflow 16 bits. Scaling by 32767 keeps both sides equal,
        // so -1 becomes -32767.
        const float c = std::clamp(s, -1.0f, 1.0f);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    const bool ok = std::fclose(f) == 0;
    if (!ok)
    {
        error = path + ": cannot be written";
    }
    return ok;
}

} // namespace pf
