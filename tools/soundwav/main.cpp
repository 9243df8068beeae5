// soundwav: synthesizes the game's sound files and writes each clip as a WAV file, for listening.
//   soundwav SOUNDS_DIR OUT_DIR [CLIP ...]
#include "platform/audio/AudioBank.h"
#include "platform/audio/Synth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Returns 2 for missing arguments and 1 for any failure. Load errors are printed but do not stop
// the run: the clips the bank does hold are still written, and the failure shows in the final exit
// code. A failed write ends the run at once.
int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: soundwav SOUNDS_DIR OUT_DIR [CLIP ...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    pf::AudioBank bank;
    std::vector<std::string> errors;
    const bool ok = bank.Load(argv[1], pf::AudioBankOptions{}, errors);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (const auto& e : errors)
    {
        std::fprintf(stderr, "%s\n", e.c_str());
    }
    std::filesystem::create_directories(argv[2]);
    // With no clip names the range is empty, which the loop below takes to mean the whole bank.
    std::vector<std::string> wanted(argv + 3, argv + argc);
    for (const auto& clip : bank.clips())
    {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), clip->name()) == wanted.end())
        {
            continue;
        }
        const std::vector<float> samples = clip->CopySamples();
        float peak = 0.0f;
        for (float s : samples)
        {
            peak = std::max(peak, std::fabs(s));
        }
        const std::string path = (std::filesystem::path(argv[2]) / (clip->name() + ".wav")).string();
        std::string error;
        if (!pf::WriteWav(path, samples, clip->sampleRate(), error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        // Full scale is 0 dBFS, so a peak of 0.5 prints as -6.0. Silence has no finite logarithm
        // and prints as -120.
        std::printf("%-14s %7.3f s  peak %6.1f dBFS  %s\n", clip->name().c_str(), clip->length(),
                    peak > 0.0f ? 20.0f * std::log10(peak) : -120.0f, path.c_str());
    }
    // The count covers the whole bank, even when names narrowed what was written, and the time
    // covers loading alone.
    std::printf("%zu clips synthesized in %.0f ms\n", bank.clips().size(), ms);
    return ok ? 0 : 1;
}
