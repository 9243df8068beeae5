#pragma once

#include "platform/audio/SoundFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf
{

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
