#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf
{

enum class Wave
{
    Square,
    Triangle,
    Saw,
    Noise,
};

// One oscillator with its envelope, pitch movement and filter: an effect layer or a music instrument.
// The envelope rises over `attack`, falls to `level` over `decay` while the gate is open, and fades
// to silence over `release` once it closes; `punch` adds a boost that fades out over the gate.
struct Tone
{
    Wave wave = Wave::Square;
    float duty = 0.5f;      // square only: the share of the period spent high
    float volume = 1.0f;    // relative to the other layers or voices
    float pitch = 440.0f;   // Hz; notes of a melody bring their own. For noise: new random values per second.
    float slide = 0.0f;     // semitones gained (or lost, negative) over slideTime
    float slideTime = 0.0f; // seconds; 0 slides over the whole sound
    std::vector<float> arpeggio; // semitone offsets taken in turn, the last one held
    float arpeggioStep = 0.05f;  // seconds per arpeggio offset
    float vibratoDepth = 0.0f;   // semitones
    float vibratoRate = 0.0f;    // Hz
    float vibratoDelay = 0.0f;   // seconds before the vibrato starts
    float lowpass = 0.0f;        // cutoff in Hz; 0 leaves the tone unfiltered
    float lowpassEnd = 0.0f;     // cutoff reached at the end of the sound; 0 keeps `lowpass`
    float attack = 0.0f;
    float decay = 0.0f;
    float level = 1.0f;
    float release = 0.0f;
    float punch = 0.0f;
};

// A sound effect: layers started together (or after their delay), normalized to a peak level.
struct EffectDesc
{
    struct Layer
    {
        Tone tone;
        float delay = 0.0f; // seconds after the start of the effect
        float gate = 0.0f;  // attack + sustain: the time before the decay starts
    };
    std::vector<Layer> layers;
    float peakDb = -6.0f;
};

// A piece of music: notes on a grid of steps, whole bars, looping back to the first step or played once.
struct MusicDesc
{
    struct Note
    {
        int step = 0;   // first step of the note, from the start of the piece
        int length = 1; // steps the gate stays open
        float frequency = 440.0f;
        int instrument = 0; // index into instruments
        float volume = 1.0f;
    };
    float tempo = 120.0f; // beats per minute
    int beatsPerBar = 4;
    int stepsPerBar = 16;
    int bars = 0;
    bool loop = true;
    float peakDb = -12.0f;
    std::vector<Tone> instruments;
    std::vector<Note> notes;

    double stepSeconds() const { return 60.0 / tempo * beatsPerBar / stepsPerBar; }
    int totalSteps() const { return bars * stepsPerBar; }
};

// A parsed sound file.
struct SoundDesc
{
    enum class Kind
    {
        Effect,
        Music,
    };
    Kind kind = Kind::Effect;
    EffectDesc effect;
    MusicDesc music;
};

// Reads a sound file's text (JSON, `//` comments allowed). On failure returns false and one line in
// `error` saying where and what is wrong (without the file name, which the caller knows).
bool ParseSound(const std::string& text, SoundDesc& out, std::string& error);

// The game's synthesizer: renders parsed sounds to mono samples in -1..1.
class Synth
{
public:
    // The number of samples Render produces, without rendering.
    static std::size_t Length(const SoundDesc& sound, int sampleRate);
    // Renders the whole sound, normalized so that its loudest sample sits at its peak level.
    // A looping piece wraps the tails of its last notes onto its start, so the loop has no seam.
    static void Render(const SoundDesc& sound, int sampleRate, std::vector<float>& out);
    // Adds one tone to out, starting at sample `start`, with its gate open for gateSeconds.
    // With wrap set, samples past the end continue at the start of out.
    static void RenderTone(const Tone& tone, float frequency, double gateSeconds, int sampleRate,
                           std::uint32_t seed, float gain, std::vector<float>& out, std::size_t start,
                           bool wrap);
    // Seconds from the start of a tone to the end of its release.
    static double ToneSeconds(const Tone& tone, double gateSeconds) { return gateSeconds + tone.release; }
};

// One tone sounding, a sample at a time: the wave and the envelope that Synth::RenderTone adds up,
// made sample by sample so that a tune can be played from its notes as it is heard.
class ToneVoice
{
public:
    static constexpr std::size_t kNotStarted = static_cast<std::size_t>(-1);

    // From the tone's first sample; the tone must outlive the voice's use.
    void Start(const Tone& tone, float frequency, double gateSeconds, int sampleRate, std::uint32_t seed);
    // Samples from the start to the end of the release.
    std::size_t total() const { return m_total; }
    // The index of the next sample Run makes; kNotStarted before Start.
    std::size_t position() const { return m_position; }
    // The waves (-1..1, before the envelope) and the envelopes of the next `count` samples (past the
    // release the envelope is 0).
    void Run(float* waves, float* envelopes, std::size_t count);

private:
    float OpenLevel(double t) const;
    void Control();

    const Tone* m_tone = nullptr;
    float m_frequency = 0.0f;
    double m_gate = 0.0;
    double m_attack = 0.0;
    double m_dt = 0.0;
    double m_slideTime = 0.0;
    double m_toneSeconds = 0.0;
    float m_sampleRate = 0.0f;
    float m_releaseFrom = 0.0f;
    bool m_sweep = false;
    std::size_t m_total = 0;
    std::size_t m_position = kNotStarted;
    std::uint32_t m_rng = 1;
    float m_phase = 0.0f;
    float m_noise = 0.0f;
    float m_y1 = 0.0f;
    float m_y2 = 0.0f;
    // Moved at the control rate: every kControlBlock samples.
    float m_inc = 0.0f;
    float m_blepDt = 0.0f;
    float m_lowpassA = 0.0f;
};

// A piece of music played from its notes as it is heard: a block at a time, the very samples
// Synth::Render makes of the whole piece, for the memory of its notes instead of its samples.
// Preparing reads the piece once through (each note's mean and the piece's peak).
class MusicScore
{
public:
    // False when a note of a looping piece outlasts the whole loop (it would overlap itself): such a
    // piece is rendered whole instead. With a buffer lent for the piece's samples, preparing takes one
    // pass through the notes instead of two (the time of Synth::Render, for its memory meanwhile).
    bool Prepare(const MusicDesc& music, int sampleRate, std::vector<float>* piece = nullptr);
    std::size_t frames() const { return m_frames; }
    bool loop() const { return m_music.loop; }
    // The memory the score keeps (without the voices of its playings).
    std::size_t memoryBytes() const;
    // The voices one playing of the piece sounds its notes with (one per note).
    std::vector<ToneVoice> MakeVoices() const { return std::vector<ToneVoice>(m_notes.size()); }
    // Writes samples [position, position + count) of the piece (within its length). Reading on from
    // where the last read ended is cheap; a jump replays the notes sounding there from their starts.
    void Read(std::vector<ToneVoice>& voices, std::size_t position, float* out, std::size_t count) const;

private:
    struct Note
    {
        std::size_t start = 0; // sample of the piece
        std::size_t total = 0; // samples from its start to the end of its release; 0 when never heard
        double gate = 0.0;
        float frequency = 0.0f;
        float amplitude = 0.0f;
        float offset = 0.0f; // the wave's mean under the envelope, taken out
        std::uint32_t seed = 0;
        int instrument = 0;
    };
    void Mix(std::vector<ToneVoice>& voices, std::size_t position, float* out, std::size_t count) const;

    MusicDesc m_music;
    int m_sampleRate = 0;
    std::size_t m_frames = 0;
    std::vector<Note> m_notes;
    float m_scale = 1.0f;
    bool m_scaled = false;
};

// Writes mono samples as a 16-bit PCM WAV file, for listening to the game's clips.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);

} // namespace pf
