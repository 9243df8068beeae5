#pragma once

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

} // namespace pf
