#pragma once

#include <vector>

namespace tools
{

// A loudness meter after ITU-R BS.1770 for one channel: K-weighting, 400 ms blocks every 100 ms,
// the absolute gate at -70 LUFS and the relative gate 10 LU under the mean.
struct LoudnessReading
{
    double integrated = -120.0;   // LUFS over the whole clip (gated)
    double momentaryMax = -120.0; // LUFS, the loudest 400 ms block
    double peakDb = -120.0;       // dBFS, the loudest sample
};

// With `loop` set the clip is measured as it sounds when played over and over: the blocks that run
// past its end continue at its start. A clip shorter than a block is measured padded with silence.
LoudnessReading MeasureLoudness(const std::vector<float>& samples, int sampleRate, bool loop);

} // namespace tools
