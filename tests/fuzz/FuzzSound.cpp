// Sound definitions (assets/sounds/*.json): parsed, measured and, when short, synthesized.
#include "FuzzScratch.h"

#include "platform/audio/Synth.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    pf::SoundDesc sound;
    std::string error;
    if (!pf::ParseSound(text, sound, error))
    {
        fuzz::CheckErrorLine(error);
        return 0;
    }
    // The game renders every clip at start-up: a file must not be able to ask for hours of samples.
    constexpr int kRate = 44100;
    constexpr std::size_t kLongest = std::size_t(kRate) * 60 * 10;
    std::size_t length = pf::Synth::Length(sound, kRate);
    if (length > kLongest)
    {
        std::fprintf(stderr, "fuzz: a sound of %zu samples (%.0f s) was accepted\n", length,
                     static_cast<double>(length) / kRate);
        std::abort();
    }
    constexpr int kLowRate = 4000;
    if (pf::Synth::Length(sound, kLowRate) <= std::size_t(kLowRate) * 4)
    {
        std::vector<float> samples;
        pf::Synth::Render(sound, kLowRate, samples);
    }
    return 0;
}
