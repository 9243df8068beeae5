// The synthesizer, the limiter and the game's sound files.
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBank.h"
#include "platform/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace pf;

namespace
{

// At this rate 441 Hz has a period of exactly 100 samples and 10 ms is 441 samples, so the windows
// and crossing counts in the tests come out as whole numbers.
constexpr int kRate = 44100;

// Largest absolute sample in the range from `from` up to but not including `to`. `to` is cut to
// the size of the data, so the default reads to the end. An empty range gives 0, which passes any
// upper limit, so a lower limit is needed as well where silence would be wrong.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    float p = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
    {
        p = std::max(p, std::fabs(s[i]));
    }
    return p;
}

// Counts sign changes between neighbouring samples, with zero counted as positive. A plain wave
// crosses twice a period, so the count over a known window measures its pitch. Unlike Peak, `to`
// is not cut to the size: the caller must keep it inside the data.
int ZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
    {
        n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    }
    return n;
}

// Decibels to amplitude, 20 dB for each factor of ten: -6 gives about 0.501, -12 about 0.251 and 0
// gives 1.
float DbToLevel(float db)
{
    return std::pow(10.0f, db / 20.0f);
}

// Renders one tone at full gain: 10 ms attack, 100 ms hold, 50 ms release.
std::vector<float> RenderEffectTone(Tone tone, float frequency = 441.0f)
{
    // The tone is taken by value, so overwriting its envelope here leaves the caller's tone as it
    // was.
    tone.attack = 0.01f;
    tone.release = 0.05f;
    // A gate of 0.11 s and a release of 0.05 s make 0.16 s, or 7056 samples. The product is cut
    // down to a whole number, and the extra sample makes up for a fraction lost there. The gate
    // handed to RenderTone below must stay the same 0.11, or the buffer no longer fits the tone.
    std::vector<float> out(Synth::ToneSeconds(tone, 0.11) * kRate + 1, 0.0f);
    Synth::RenderTone(tone, frequency, 0.11, kRate, 7u, 1.0f, out, 0, false);
    return out;
}

// A text that does not parse fails the test but does not stop it, because the fatal ASSERT macros
// cannot be used in a function that returns a value. The caller then goes on with whatever `sound`
// holds.
SoundDesc Parse(const std::string& text)
{
    SoundDesc sound;
    std::string error;
    EXPECT_TRUE(ParseSound(text, sound, error)) << error;
    return sound;
}

// EF_ASSETS_DIR is a macro the build must define. Tests that walk this folder pick up a new sound
// file without being edited.
std::string SoundsDir()
{
    return std::string(EF_ASSETS_DIR) + "/sounds";
}

} // namespace

// Measures each wave in windows placed by sample number along the envelope: 0 to 441 attack, up to
// 4851 hold, up to 7056 release. The limits are scaled by the case's own peak, so one set of
// checks serves every wave.
TEST(Synth, EveryWaveReachesFullLevelInsideItsEnvelope)
{
    struct Case
    {
        Wave wave;
        float duty;
        float peak; // a narrow square is centred on silence, so its short side reaches further
    };
    // The 1.5 follows from a swing of 2 centred on zero: with a duty of a quarter the high side
    // sits at 1.5 and the low side at -0.5, since 0.25 * 1.5 equals 0.75 * 0.5.
    const Case cases[] = {{Wave::Square, 0.5f, 1.0f},
                          {Wave::Square, 0.25f, 1.5f},
                          {Wave::Triangle, 0.5f, 1.0f},
                          {Wave::Saw, 0.5f, 1.0f},
                          {Wave::Noise, 0.5f, 1.0f}};
    for (const Case& c : cases)
    {
        // Both square cases print the same number here; the limits in the failure message tell
        // them apart.
        SCOPED_TRACE(static_cast<int>(c.wave));
        Tone tone;
        tone.wave = c.wave;
        tone.duty = c.duty;
        tone.pitch = 441.0f;
        // Noise has no period that averages out by itself. Its peak and mean come close to their
        // ideal values only when many random values fall inside the few thousand samples measured,
        // hence the much higher frequency.
        const auto s = RenderEffectTone(tone, c.wave == Wave::Noise ? 20000.0f : 441.0f);
        const std::size_t attackEnd = kRate / 100;            // 441
        const std::size_t gateEnd = 11 * kRate / 100;         // 4851
        // A straight ramp would have reached 0.5 of the peak here; 0.56 leaves some room, and the
        // same limit serves the middle of the release.
        EXPECT_LE(Peak(s, 0, attackEnd / 2), 0.56f * c.peak); // still rising halfway through the attack
        EXPECT_NEAR(Peak(s, attackEnd, gateEnd), c.peak, 0.1f * c.peak);
        EXPECT_LT(Peak(s), 1.12f * c.peak);
        EXPECT_LT(Peak(s, gateEnd + kRate / 40), 0.56f * c.peak); // halfway down the release
        // Sample 7055 is the last one of the 160 ms. The buffer has a spare sample after it, so
        // taking the last element would test the wrong place.
        EXPECT_NEAR(s[16 * kRate / 100 - 1], 0.0f, 0.01f);        // faded out by the end of the release
        double sum = 0.0;
        // Whole periods only, as a part of a period would add an offset of its own. The window
        // ends at sample 4441, still inside the hold, so the release does not tilt the sum.
        for (std::size_t i = attackEnd; i < attackEnd + 40 * 100; ++i) // 40 whole periods
        {
            sum += s[i];
        }
        EXPECT_NEAR(sum / 4000.0, 0.0, 0.05); // no offset, whatever the wave
    }
    // The triangle starts from silence, without a step.
    Tone tri;
    tri.wave = Wave::Triangle;
    EXPECT_LT(std::fabs(RenderEffectTone(tri)[1]), 0.01f);
}

// Pitch is read from zero crossings, which do not depend on loudness, so a window may lie in the
// release. Only the filter check compares peaks.
TEST(Synth, PitchFollowsTheSlideArpeggioAndFilter)
{
    Tone tone;
    tone.wave = Wave::Square;
    const auto plain = RenderEffectTone(tone);
    // 441 Hz: 100 samples a period, two crossings each.
    EXPECT_NEAR(ZeroCrossings(plain, 441, 441 + 4000), 80, 2);

    tone.slide = 12.0f; // an octave up over the whole 160 ms
    const auto slid = RenderEffectTone(tone);
    const int early = ZeroCrossings(slid, 441, 441 + 1000);
    const int late = ZeroCrossings(slid, 6000, 7000);
    // The windows are centred on samples 941 and 6500 of 7056. A slide even in semitones has risen
    // about 0.13 of an octave at the first and 0.92 at the second, so the later count should be
    // near 1.7 times the earlier one.
    EXPECT_GT(late, early * 1.5);

    Tone arp;
    arp.arpeggio = {0.0f, 12.0f};
    // A step is 2205 samples, so the first window, 441 to 1441, lies wholly in the base note and
    // the second, 3000 to 4000, wholly in the note an octave up. Ten periods give 20 crossings,
    // twenty give 40. Moving a window across 2205 or 4410 would mix two notes.
    arp.arpeggioStep = 0.05f;
    const auto jumped = RenderEffectTone(arp);
    EXPECT_NEAR(ZeroCrossings(jumped, 441, 1441), 20, 2);
    EXPECT_NEAR(ZeroCrossings(jumped, 3000, 4000), 40, 2);

    Tone bright;
    bright.pitch = 3000.0f;
    // A copy, so the two tones differ in the filter alone and the ratio of their peaks measures
    // just that. The pitch is ten times the cutoff, where even a gentle first-order filter passes
    // only about a tenth.
    Tone dull = bright;
    dull.lowpass = 300.0f;
    EXPECT_LT(Peak(RenderEffectTone(dull, 3000.0f)), 0.3f * Peak(RenderEffectTone(bright, 3000.0f)));
}

// The layers end at 0.01 + 0.05 + 0.04 = 0.1 s and at 0.1 + 0.02 + 0.18 = 0.3 s. The sound lasts
// until the latest of them, not for their sum: 13230 samples.
TEST(Synth, EffectLengthAndPeakFollowTheirParameters)
{
    const SoundDesc sound = Parse(R"({"type": "effect", "layers": [
        {"wave": "square", "pitch": 600, "attack": 0.01, "sustain": 0.05, "decay": 0.04},
        {"wave": "noise", "pitch": 8000, "delay": 0.1, "attack": 0.0, "sustain": 0.02, "decay": 0.18}]})");
    std::vector<float> out;
    Synth::Render(sound, kRate, out);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(0.3 * kRate));
    // Length must agree with Render to the sample, because a bank that renders nothing still has
    // to report how long its sounds last.
    EXPECT_EQ(out.size(), Synth::Length(sound, kRate));
    // The text sets no level for the sound as a whole, so this checks the level an effect gets by
    // default; the music test below does the same with -12 dB.
    EXPECT_NEAR(Peak(out), DbToLevel(-6.0f), 1e-4f);
    // The first layer has faded out by 0.1 s, where the delayed noise layer begins.
    EXPECT_LT(Peak(out, static_cast<std::size_t>(0.1 * kRate) - 2, static_cast<std::size_t>(0.1 * kRate)),
              0.01f);
}

// At 120 beats a minute a bar of 8 steps lasts 2 s. G4 is held to the very end of the second bar,
// so its 0.4 s release falls wholly outside the piece. Looping, it is mixed into the start and the
// length stays 4 s; played once, it lengthens the piece to 4.4 s.
TEST(Synth, MusicIsWholeBarsAndItsLoopHasNoSeam)
{
    // The last note rings out past the end of the bar: its tail must wrap onto the start.
    const std::string text = R"({"type": "music", "tempo": 120, "steps": 8, "loop": LOOP,
        "instruments": {"pad": {"wave": "triangle", "attack": 0.01, "level": 1, "release": 0.4}},
        "voices": [{"instrument": "pad",
                    "patterns": {"a": "C4 - - - . . . .", "b": "E4 - - - G4 - - -"},
                    "sequence": "a b"}]})";
    auto looping = text;
    // The piece is the same text both times and only the loop flag changes, so any difference
    // comes from looping.
    looping.replace(looping.find("LOOP"), 4, "true");
    const SoundDesc loop = Parse(looping);
    // Fatal, because the next line reads the first note. The three notes are C4, E4 and G4: a dash
    // holds the note before it and a dot is silence, which makes C4 four steps long.
    ASSERT_EQ(loop.music.notes.size(), 3u);
    EXPECT_EQ(loop.music.notes[0].length, 4);
    std::vector<float> out;
    Synth::Render(loop, kRate, out);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(4 * kRate)); // two bars of 2 s
    EXPECT_NEAR(Peak(out), DbToLevel(-12.0f), 1e-4f);
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        largestStep = std::max(largestStep, std::fabs(out[i] - out[i - 1]));
    }
    const float seam = std::fabs(out.front() - out.back());
    // The jump from the last sample back to the first may be no bigger than a step found inside
    // the piece, give or take one percent; a larger one would be heard as a click.
    EXPECT_LE(seam, largestStep * 1.01f);
    // C4 starts its attack from nothing at this sample, so a level here can only come from the
    // wrapped tail.
    EXPECT_GT(std::fabs(out.front()), 0.001f); // the tail is really there at the start

    auto once = text;
    once.replace(once.find("LOOP"), 4, "false");
    const SoundDesc single = Parse(once);
    // `out` still holds the looping version; Render must replace both its contents and its size.
    Synth::Render(single, kRate, out);
    EXPECT_EQ(out.size(), static_cast<std::size_t>(4.4 * kRate)); // the tail is added after the end
    EXPECT_EQ(out.size(), Synth::Length(single, kRate));
    EXPECT_LT(std::fabs(out.back()), 0.001f);
}

// Reads the whole piece from its notes in uneven blocks: round three times on the same voices, then
// from the middle, then from the start again.
void ExpectScoreReadsAsRendered(const SoundDesc& sound)
{
    std::vector<float> rendered;
    Synth::Render(sound, kRate, rendered);
    // Prepared in two passes or in one through a buffer for the piece: the same score.
    MusicScore quick;
    std::vector<float> piece;
    // A fatal failure in this helper returns from the helper only, so the calling test goes on to
    // its next tune.
    ASSERT_TRUE(quick.Prepare(sound.music, kRate, &piece));
    EXPECT_EQ(piece.size(), rendered.size());
    MusicScore score;
    ASSERT_TRUE(score.Prepare(sound.music, kRate));
    // Has to hold before the reads below, whose buffers are sized from the rendered samples rather
    // than from the score.
    ASSERT_EQ(score.frames(), rendered.size());
    std::vector<ToneVoice> quickVoices = quick.MakeVoices();
    std::vector<float> quickRead(rendered.size());
    quick.Read(quickVoices, 0, quickRead.data(), quickRead.size());
    // Compared exactly, with no tolerance: playing from notes must give the very same floats as
    // rendering.
    ASSERT_TRUE(std::equal(quickRead.begin(), quickRead.end(), rendered.begin())) << "prepared in one pass";
    std::vector<ToneVoice> voices = score.MakeVoices();
    std::vector<float> read(rendered.size());
    auto readFrom = [&](std::size_t from, std::size_t block)
    {
        // 7 is far above any level a rendered tune reaches, so a sample that Read skips, or one
        // left from the round before, shows up as a difference.
        std::fill(read.begin(), read.end(), 7.0f);
        for (std::size_t p = from; p < read.size(); p += block)
        {
            // The last block is cut to what is left. A piece of 176400 samples read in blocks of
            // 513 ends with one of 441.
            score.Read(voices, p, read.data() + p, std::min(block, read.size() - p));
        }
    };
    const std::size_t blocks[] = {1000, 37, 513};
    // The voices are not made anew between rounds. Each round starts at 0 with voices left at the
    // end of the piece, as happens when a tune loops.
    for (std::size_t block : blocks)
    {
        SCOPED_TRACE("blocks of " + std::to_string(block));
        readFrom(0, block);
        ASSERT_TRUE(std::equal(read.begin(), read.end(), rendered.begin()));
    }
    // In the looping two-bar tune, half of 176400 is the first sample of bar two, and 11 more
    // lands inside the attack of its note. The voices must therefore pick up a note already under
    // way, not just one that begins at the block.
    const std::size_t middle = read.size() / 2 + 11;
    readFrom(middle, 256);
    ASSERT_TRUE(std::equal(read.begin() + middle, read.end(), rendered.begin() + middle)) << "after a jump";
    readFrom(0, 256);
    ASSERT_TRUE(std::equal(read.begin(), read.end(), rendered.begin())) << "back at the start";
}

TEST(Synth, MusicPlayedFromItsNotesIsTheSamplesRenderedWhole)
{
    // A looping tune whose last note wraps onto its start, the same played once, and every tune of
    // the game: bit for bit what Render makes.
    const std::string text = R"({"type": "music", "tempo": 120, "steps": 8, "loop": LOOP,
        "instruments": {"pad": {"wave": "saw", "attack": 0.01, "level": 0.6, "decay": 0.2, "release": 0.4,
                                "vibrato": {"depth": 0.3, "rate": 5}, "lowpass": 3000, "lowpassEnd": 500},
                        "hat": {"wave": "noise", "pitch": 8000, "release": 0.05}},
        "voices": [{"instrument": "pad", "patterns": {"a": "C4 - - - . . . .", "b": "E4 - - - G4 - - -"},
                    "sequence": "a b"},
                   {"hits": {"h": "hat"}, "patterns": {"a": "h . h . h . h h"}, "sequence": "a a"}]})";
    for (const char* loop : {"true", "false"})
    {
        SCOPED_TRACE(std::string("loop ") + loop);
        auto piece = text;
        piece.replace(piece.find("LOOP"), 4, loop);
        ExpectScoreReadsAsRendered(Parse(piece));
    }
    for (const auto& entry : std::filesystem::directory_iterator(SoundsDir()))
    {
        std::ifstream in(entry.path());
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SoundDesc sound;
        std::string error;
        // Broken files are passed over here because other tests in this file fail on them. The
        // order matters: `kind` is looked at only after the text has parsed.
        if (entry.path().extension() != ".json" || !ParseSound(file, sound, error) ||
            sound.kind != SoundDesc::Kind::Music)
        {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        ExpectScoreReadsAsRendered(sound);
    }
}

// Three bars of 2 s make the 6 s loop. The note is held for 0.5 s and then released for 10 s, so
// it would still be sounding when its own next round begins.
TEST(Synth, ATuneWhoseNoteOutlastsItsLoopIsKeptAsRenderedSamples)
{
    // A loop of 6 s with a 10 s release would overlap itself: no score, the samples instead.
    const SoundDesc sound = Parse(R"({"type": "music", "tempo": 120, "steps": 4,
        "instruments": {"pad": {"wave": "triangle", "release": 10}},
        "voices": [{"instrument": "pad", "patterns": {"a": "C4 . . ."}, "sequence": "a a a"}]})");
    MusicScore score;
    EXPECT_FALSE(score.Prepare(sound.music, kRate));
    const std::size_t frames = Synth::Length(sound, kRate);
    // A pending clip knows its length before it has any sound; Compose or Fill supplies the sound
    // later.
    auto composed = AudioClip::Pending("pad", kRate, frames);
    composed->Compose(sound.music);
    EXPECT_TRUE(composed->ready());
    EXPECT_EQ(composed->score(), nullptr);
    EXPECT_EQ(composed->pcm().size(), frames);
    std::vector<float> rendered;
    Synth::Render(sound, kRate, rendered);
    auto filled = AudioClip::Pending("pad", kRate, frames);
    filled->Fill(rendered);
    // Clip is compared with clip, not with the rendered floats, so whatever storing does to the
    // samples is the same on both sides.
    EXPECT_EQ(composed->CopySamples(), filled->CopySamples());
}

TEST(Limiter, OverlapsStayUnderFullScaleAndQuietSoundPassesUntouched)
{
    AudioBank bank;
    std::vector<std::string> errors;
    ASSERT_TRUE(bank.Load(SoundsDir(), AudioBankOptions{}, errors));

    // The worst overlap: every effect at once, the loudest explosion eight times, and the music.
    std::vector<float> mix(kRate, 0.0f);
    // The mix is one second long and longer clips are cut to it. The ASSERT on an unknown name
    // leaves only this lambda, not the test.
    auto add = [&](const char* name, int times)
    {
        const AudioClip* clip = bank.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        // CopySamples serves effects and tunes alike, while samples() would be no use for a tune
        // kept as its notes.
        const std::vector<float> samples = clip->CopySamples();
        for (std::size_t i = 0; i < std::min(mix.size(), clip->frames()); ++i)
        {
            mix[i] += times * samples[i];
        }
    };
    for (const auto& clip : bank.clips())
    {
        add(clip->name().c_str(), 1);
    }
    // These come on top of the one the loop has already added.
    add("BossNo", 8);
    // Makes sure the mix really is far over full scale; otherwise the limiter would have nothing
    // to do and the next check would prove nothing.
    ASSERT_GT(Peak(mix), 2.0f);
    Limiter limiter(kRate);
    limiter.Process(mix.data(), mix.size());
    EXPECT_LE(Peak(mix), limiter.ceiling());

    // After the overload has passed the gain recovers, and a single effect goes through as it is.
    std::vector<float> silence(kRate, 0.0f);
    // The limiter carries its gain from one call to the next, so this second of silence is what
    // gives it time to recover.
    limiter.Process(silence.data(), silence.size());
    const AudioClip* shot = bank.Find("SoundDanP");
    // A copy, since Process works in place and the original is needed for the comparison. Samples
    // are compared at the same index, so a limiter that delayed its output would fail too.
    std::vector<float> single = shot->samples();
    limiter.Process(single.data(), single.size());
    for (std::size_t i = 0; i < single.size(); ++i)
    {
        ASSERT_NEAR(single[i], shot->samples()[i], 1e-3f) << i;
    }
}

TEST(SoundFiles, EverySoundOfTheGameLoadsAtItsLevelAndLength)
{
    // Effects peak at their file's level; the tunes are set to one loudness (tools/loudness checks
    // it), which puts their peaks a few dB either side of -12, always well under the effects.
    constexpr float kTune = 0.0f;
    constexpr float kTuneQuietest = -14.0f;
    constexpr float kTuneLoudest = -9.0f;
    struct Expected
    {
        const char* name;
        float peakDb;
        float minSeconds;
        float maxSeconds;
    };
    // Each row gives a peak in dB and the shortest and longest length allowed, in seconds. kTune
    // is a marker, not a level: such a row is checked against the range from -14 to -9 dB, about
    // 0.2 to 0.355.
    const Expected expected[] = {
        {"Nhatdan", -6, 0.1f, 0.5f},        {"Chet", -6, 0.4f, 1.2f},
        {"ThemMang", -6, 0.3f, 1.0f},       {"EnemyDie", -6, 0.2f, 0.6f},
        {"EnemyTrungDan", -6, 0.02f, 0.2f}, {"SoundDanP", -6, 0.03f, 0.2f},
        {"DanL", -6, 0.03f, 0.2f},          {"DanF", -6, 0.03f, 0.2f},
        {"DanS", -6, 0.03f, 0.2f},          {"DanM", -6, 0.03f, 0.2f},
        {"EnemyBan", -6, 0.03f, 0.2f},      {"EnemyBanPhao", -6, 0.1f, 0.4f},
        {"EnemyBanNem", -6, 0.03f, 0.2f},   {"HitMetal", -6, 0.02f, 0.2f},
        {"BossBan", -6, 0.1f, 0.5f},        {"BossBanNang", -6, 0.1f, 0.5f},
        {"BossBanSong", -6, 0.1f, 0.5f},    {"MenuMove", -9, 0.02f, 0.1f},
        {"MenuConfirm", -6, 0.05f, 0.2f},   {"BossNo", -6, 0.4f, 1.0f},
        {"CuaNo", -6, 0.4f, 1.0f},          {"DanNo", -6, 0.4f, 1.0f},
        {"SoundPause", -6, 0.05f, 0.4f},    {"BossBarEmpty", -6, 0.3f, 0.8f},
        {"GunBan", -6, 0.03f, 0.2f},        {"MatBan", -6, 0.03f, 0.2f},
        {"DauRongBan", -6, 0.1f, 0.4f},     {"HoaBan", -6, 0.03f, 0.2f},
        {"SinhQuai", -6, 0.1f, 0.5f},       {"Boss3Ban", -6, 0.1f, 0.5f},
        {"Boss4Ban", -6, 0.1f, 0.5f},       {"Boss6Ban", -6, 0.1f, 0.5f},
        {"Boss7Ban", -6, 0.1f, 0.5f},       {"SoundHome", kTune, 5, 40},
        {"SoundState1", kTune, 45, 90},     {"SoundState24", kTune, 45, 90},
        {"SoundBoss2", kTune, 15, 40},      {"SoundState3", kTune, 45, 90},
        {"SoundState5", kTune, 45, 90},     {"SoundWin", kTune, 1, 20},
        {"SoundCleadMap", kTune, 1, 20},    {"SoundLose", kTune, 2, 20},
        {"SoundState6", kTune, 45, 90},     {"SoundState7", kTune, 45, 90},
        {"SoundState8", kTune, 45, 90},
    };
    AudioBank bank;
    std::vector<std::string> errors;
    // The message is built only when the assertion fails, so front() is not called on the empty
    // list a good load leaves.
    ASSERT_TRUE(bank.Load(SoundsDir(), AudioBankOptions{}, errors)) << errors.front();
    AudioBank lengths;
    // This bank is loaded with rendering off: its clips must have the right length and no samples.
    ASSERT_TRUE(lengths.Load(SoundsDir(), AudioBankOptions{kRate, false}, errors));
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        const AudioClip* clip = bank.Find(e.name);
        ASSERT_NE(clip, nullptr);
        const float peak = Peak(clip->CopySamples());
        if (e.peakDb == kTune)
        {
            EXPECT_GE(peak, DbToLevel(kTuneQuietest));
            EXPECT_LE(peak, DbToLevel(kTuneLoudest));
        }
        else
        {
            EXPECT_NEAR(peak, DbToLevel(e.peakDb), 1e-3f);
        }
        EXPECT_EQ(clip->streamed(), clip->length() > AudioClip::kStreamSeconds); // the tunes as 16-bit
        EXPECT_EQ(clip->score() != nullptr, clip->streamed()) << "a streamed tune is kept as its notes";
        // Holds for both kinds: a short clip keeps its float samples and a streamed one its notes.
        // The 16-bit samples are for a tune that cannot be played from notes, and no sound listed
        // here may be one.
        EXPECT_TRUE(clip->pcm().empty());
        EXPECT_GE(clip->length(), e.minSeconds);
        EXPECT_LE(clip->length(), e.maxSeconds);
        ASSERT_NE(lengths.Find(e.name), nullptr);
        EXPECT_EQ(lengths.Find(e.name)->frames(), clip->frames()); // a silent run times them the same
        EXPECT_TRUE(lengths.Find(e.name)->samples().empty());
    }
}

// Stricter than the seam check on the small tune above: the jump is measured against the 255 steps
// at either end, so a loud passage in the middle cannot excuse a click at the join.
TEST(SoundFiles, EveryLoopingTrackJoinsItsEndToItsStart)
{
    for (const auto& entry : std::filesystem::directory_iterator(SoundsDir()))
    {
        if (entry.path().extension() != ".json")
        {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SoundDesc sound;
        std::string error;
        ASSERT_TRUE(ParseSound(text, sound, error)) << entry.path() << ": " << error;
        if (sound.kind != SoundDesc::Kind::Music || !sound.music.loop)
        {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::vector<float> out;
        Synth::Render(sound, kRate, out);
        // The step across the seam is no larger than the steps around it.
        float around = 0.0f;
        for (std::size_t i = 1; i < 256; ++i)
        {
            around = std::max(around, std::fabs(out[i] - out[i - 1]));
            around = std::max(around, std::fabs(out[out.size() - i] - out[out.size() - i - 1]));
        }
        // The small allowance is for a tune that is almost flat on both sides of the seam, where
        // rounding alone could decide.
        EXPECT_LE(std::fabs(out.front() - out.back()), around + 1e-6f);
    }
}

TEST(SoundFiles, ABadFileGivesOneLineNamingTheFileAndTheFault)
{
    struct Case
    {
        const char* text;
        // A piece of the message that must appear: the place of the fault, or the reason for it.
        const char* expected;
    };
    // Each text has a single fault, so the one error line expected below can only be about that
    // fault.
    const Case cases[] = {
        {R"({"type": "effect", "layers": [{"wave": "sqare", "pitch": 440, "decay": 0.1}]})",
         "layers[0].wave"},
        {R"({"type": "effect", "layers": [{"wave": "square", "pitch": 440, "decai": 0.1}]})", "decai"},
        {R"({"type": "effect", "layers": [{"wave": "square", "pitch": -5, "decay": 0.1}]})", "pitch"},
        {R"({"type": "effect", "layers": [{"wave": "square", "pitch": 440}]})", "lasts no time"},
        {R"({"type": "effect", "layers": [{"wave": "square", "pitch": 440, "decay": 0.1},]})", "line 1"},
        {R"({"type": "jingle"})", "type"},
        {R"({"type": "music", "tempo": 120, "steps": 4, "instruments": {"a": {"wave": "saw"}},
             "voices": [{"instrument": "a", "patterns": {"p": "C4 - -"}, "sequence": "p"}]})",
         "has 3 steps, a bar has 4"},
        {R"({"type": "music", "tempo": 120, "steps": 4, "instruments": {"a": {"wave": "saw"}},
             "voices": [{"instrument": "b", "patterns": {"p": "C4 - - -"}, "sequence": "p"}]})",
         "no instrument named \"b\""},
        {R"({"type": "music", "tempo": 120, "steps": 4, "instruments": {"a": {"wave": "saw"}},
             "voices": [{"instrument": "a", "patterns": {"p": "- C4 - -"}, "sequence": "p"}]})",
         "holds no note"},
        {R"({"type": "music", "tempo": 120, "steps": 4, "instruments": {"a": {"wave": "saw"}},
             "voices": [{"instrument": "a", "patterns": {"p": "C4 H4 - -"}, "sequence": "p"}]})",
         "\"H4\" is no note"},
        {R"({"type": "music", "tempo": 120, "steps": 4, "instruments": {"a": {"wave": "saw"}},
             "voices": [{"instrument": "a", "patterns": {"p": "C4 - - -"}, "sequence": "p p"},
                        {"instrument": "a", "patterns": {"p": "C4 - - -"}, "sequence": "p"}]})",
         "voices[1].sequence: has 1 bars"},
    };
    const auto dir = std::filesystem::temp_directory_path() /
                     ("ef-sounds-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The unnamed stream is destroyed at the end of the statement, which closes the file, so
        // both files are complete before Load reads them.
        std::ofstream(dir / "Good.json") << R"({"type": "effect", "layers": [{"wave": "noise", "pitch": 900,
                                                 "decay": 0.1}]})";
        std::ofstream(dir / "Broken.json") << c.text;
        AudioBank bank;
        std::vector<std::string> errors;
        // One broken file is enough to make Load return false, even though the good one beside it
        // is kept and can be found.
        EXPECT_FALSE(bank.Load(dir.string(), AudioBankOptions{}, errors));
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors[0];
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // Named from the folder, as content names its files ("sounds/Broken.json: ...").
        EXPECT_EQ(line.rfind((dir.filename() / "Broken.json").string() + ": ", 0), 0u) << line;
        // The bank also remembers the line under the sound's name, so a later request for that
        // sound can be answered with the reason it is absent.
        EXPECT_EQ(*bank.Broken("Broken"), line);
        EXPECT_NE(line.find(c.expected), std::string::npos) << line;
        EXPECT_NE(bank.Find("Good"), nullptr); // the good files still load
        EXPECT_EQ(bank.Find("Broken"), nullptr);
    }
    std::filesystem::remove_all(dir);

    AudioBank bank;
    std::vector<std::string> errors;
    // The folder above it has just been removed, so this one cannot exist. A folder that is absent
    // must be reported like a bad file, with one line, and not taken for an empty set of sounds.
    EXPECT_FALSE(bank.Load((dir / "missing").string(), AudioBankOptions{}, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing"), std::string::npos);
}

TEST(SoundFiles, EveryClipIsCentredOnSilenceAndStartsAndEndsThere)
{
    for (const auto& entry : std::filesystem::directory_iterator(SoundsDir()))
    {
        if (entry.path().extension() != ".json")
        {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SoundDesc sound;
        std::string error;
        ASSERT_TRUE(ParseSound(text, sound, error)) << entry.path() << ": " << error;
        SCOPED_TRACE(entry.path().filename().string());
        std::vector<float> out;
        Synth::Render(sound, kRate, out);
        // Guards the division by the size and the reads of the first and last sample below.
        ASSERT_FALSE(out.empty());
        // Summed in double: a tune of 90 s has almost four million samples, and a float total
        // would lose small ones to rounding.
        double sum = 0.0;
        for (float s : out)
        {
            sum += s;
        }
        EXPECT_LT(std::fabs(sum / static_cast<double>(out.size())), 0.01); // no offset to click in and out
        // Only effects have to start and end near zero. A looping tune may carry the tail of its
        // last note on its first sample, and its join is checked by the seam test instead.
        if (sound.kind == SoundDesc::Kind::Effect)
        {
            EXPECT_LT(std::fabs(out.front()), 0.02f);
            EXPECT_LT(std::fabs(out.back()), 0.02f);
        }
    }
}
