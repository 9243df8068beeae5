// loudness: synthesizes the game's sound files and measures each clip as a loudness meter would.
//   loudness SOUNDS_DIR [--check]
//   loudness --selftest
// Tunes are measured as they loop (integrated loudness); effects by their loudest 400 ms. With --check
// it fails unless every tune sits within 1 LU of the others, the effects sit about 6 dB above them and
// every stage tune runs at least 45 s before it repeats. --selftest reads a tone of known loudness.
#include "Loudness.h"

#include "platform/audio/Synth.h"
#include "platform/core/InputText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int kRate = 48000;
constexpr double kTuneSpread = 1.0;   // LU between the loudest and the quietest tune
constexpr double kEffectsAbove = 6.0; // dB the effects sit above the tunes
constexpr double kEffectsSlack = 2.0; // how far the effects' median may stray from that
constexpr double kStageTuneSeconds = 45.0;
const char* const kStageTunePrefix = "SoundState";

// A 997 Hz sine at -20 dBFS (amplitude 0.1) reads -23.0 LUFS on a BS.1770 meter, looped or not.
int SelfTest()
{
    std::vector<float> tone(static_cast<std::size_t>(kRate) * 5);
    for (std::size_t i = 0; i < tone.size(); ++i)
    {
        tone[i] = 0.1f * static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * 997.0 * i / kRate));
    }
    bool ok = true;
    for (bool loop : {false, true})
    {
        const tools::LoudnessReading reading = tools::MeasureLoudness(tone, kRate, loop);
        std::printf("997 Hz at -20 dBFS%s: %.2f LUFS, momentary max %.2f\n", loop ? " (looped)" : "",
                    reading.integrated, reading.momentaryMax);
        ok = ok && std::fabs(reading.integrated + 23.0) < 0.1 && std::fabs(reading.momentaryMax + 23.0) < 0.1;
    }
    return ok ? 0 : 1;
}

struct Row
{
    std::string name;
    bool music = false;
    bool loop = false;
    double seconds = 0.0;
    tools::LoudnessReading reading;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: loudness SOUNDS_DIR [--check] | loudness --selftest\n");
        return 2;
    }
    if (std::strcmp(argv[1], "--selftest") == 0)
    {
        return SelfTest();
    }
    const bool check = argc > 2 && std::strcmp(argv[2], "--check") == 0;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    {
        if (entry.path().extension() == ".json")
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());

    std::vector<Row> rows;
    for (const auto& path : files)
    {
        std::string text;
        std::string error;
        if (pf::ReadWholeFile(path.string(), 1 << 20, text, error) != pf::ReadResult::Ok)
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        pf::SoundDesc sound;
        if (!pf::ParseSound(text, sound, error))
        {
            std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
            return 1;
        }
        std::vector<float> samples;
        pf::Synth::Render(sound, kRate, samples);
        Row row;
        row.name = path.stem().string();
        row.music = sound.kind == pf::SoundDesc::Kind::Music;
        row.loop = row.music && sound.music.loop;
        row.seconds = static_cast<double>(samples.size()) / kRate;
        row.reading = tools::MeasureLoudness(samples, kRate, row.loop);
        rows.push_back(row);
    }

    std::printf("%-14s %-7s %8s %9s %9s %9s\n", "clip", "kind", "seconds", "LUFS", "M max", "peak");
    std::vector<double> tunes;
    std::vector<double> effects;
    for (const Row& row : rows)
    {
        const char* kind = row.loop ? "loop" : (row.music ? "jingle" : "effect");
        std::printf("%-14s %-7s %8.2f %9.1f %9.1f %9.1f\n", row.name.c_str(), kind, row.seconds,
                    row.reading.integrated, row.reading.momentaryMax, row.reading.peakDb);
        (row.music ? tunes : effects)
            .push_back(row.music ? row.reading.integrated : row.reading.momentaryMax);
    }
    if (tunes.empty() || effects.empty())
    {
        return check ? 1 : 0;
    }
    const auto [quietest, loudest] = std::minmax_element(tunes.begin(), tunes.end());
    double mean = 0.0;
    for (double t : tunes)
    {
        mean += t;
    }
    mean /= static_cast<double>(tunes.size());
    std::sort(effects.begin(), effects.end());
    const double median = effects[effects.size() / 2];
    std::printf(
        "tunes %.1f .. %.1f LUFS (spread %.1f LU, mean %.1f); effects' median %.1f LUFS, %.1f dB above\n",
        *quietest, *loudest, *loudest - *quietest, mean, median, median - mean);
    if (!check)
    {
        return 0;
    }
    bool ok = true;
    for (const Row& row : rows)
    {
        if (row.loop && row.name.rfind(kStageTunePrefix, 0) == 0 && row.seconds < kStageTuneSeconds)
        {
            std::printf("FAIL: %s repeats after %.1f s (at least %.0f)\n", row.name.c_str(), row.seconds,
                        kStageTuneSeconds);
            ok = false;
        }
    }
    if (*loudest - *quietest > kTuneSpread)
    {
        std::printf("FAIL: the tunes spread over %.1f LU (at most %.1f)\n", *loudest - *quietest,
                    kTuneSpread);
        ok = false;
    }
    if (std::fabs(median - mean - kEffectsAbove) > kEffectsSlack)
    {
        std::printf("FAIL: the effects sit %.1f dB above the tunes (%.1f +- %.1f)\n", median - mean,
                    kEffectsAbove, kEffectsSlack);
        ok = false;
    }
    return ok ? 0 : 1;
}
