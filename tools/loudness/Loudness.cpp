/*
 * Measures how loud a mono clip sounds. Samples run through two filters in series, their squared
 * output is averaged over overlapping blocks, and the block averages pass two gates before they
 * are averaged again into the integrated figure. The filters carry their history from sample to
 * sample, so the samples must be fed in playing order and each measurement starts with fresh ones.
 * Averages are taken on mean squares, and decibels serve only for thresholds and results.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tools
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    double Step(double x)
    {
        // The coefficients are already divided by a0, so y needs no scaling here. The history
        // shifts oldest first, or x1 and y1 would be lost before they are copied.
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two filters of the K-weighting, made for any sample rate from their analogue prototypes
// (the coefficients BS.1770 lists for 48 kHz come out of the same formulas).
void KWeighting(int sampleRate, Biquad& shelf, Biquad& highpass)
{
    {
        const double f0 = 1681.974450955533;
        const double gain = 3.999843853973347;
        const double q = 0.7071752369554196;
        const double k = std::tan(kPi * f0 / sampleRate);
        const double vh = std::pow(10.0, gain / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444;
        const double q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / sampleRate);
        const double a0 = 1.0 + k / q + k * k;
        // These three sum to zero, so a constant offset in the input dies away.
        highpass.b0 = 1.0;
        highpass.b1 = -2.0;
        highpass.b2 = 1.0;
        highpass.a1 = 2.0 * (k * k - 1.0) / a0;
        highpass.a2 = (1.0 - k / q + k * k) / a0;
    }
}

double ToLufs(double meanSquare)
{
    // Silence has no logarithm; it gets the same floor as an unset reading.
    if (meanSquare <= 0.0)
    {
        return -120.0;
    }
    return -0.691 + 10.0 * std::log10(meanSquare);
}

} // namespace

LoudnessReading MeasureLoudness(const std::vector<float>& samples, int sampleRate, bool loop)
{
    LoudnessReading reading;
    if (samples.empty() || sampleRate <= 0)
    {
        return reading;
    }
    float peak = 0.0f;
    for (float s : samples)
    {
        peak = std::max(peak, std::fabs(s));
    }
    reading.peakDb = peak > 0.0f ? 20.0 * std::log10(peak) : -120.0;

    const std::size_t block = static_cast<std::size_t>(sampleRate) * 4 / 10;
    const std::size_t hop = static_cast<std::size_t>(sampleRate) / 10;
    const std::size_t n = samples.size();
    // A loop is weighted from a second pass, so that its start is heard with the filters already
    // settled by its end, as it is when it plays on.
    const std::size_t length = loop ? n : std::max(n, block);
    Biquad shelf;
    Biquad highpass;
    KWeighting(sampleRate, shelf, highpass);
    // A looped block may start as late as n - 1, so it needs one block of squares past the end.
    std::vector<double> squares(length + (loop ? block : 0), 0.0);
    if (loop)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            highpass.Step(shelf.Step(samples[i]));
        }
    }
    for (std::size_t i = 0; i < squares.size(); ++i)
    {
        // The modulo also repeats a loop shorter than one block as often as needed.
        const double x = loop ? samples[i % n] : (i < n ? samples[i] : 0.0);
        const double y = highpass.Step(shelf.Step(x));
        squares[i] = y * y;
    }

    std::vector<double> blocks;
    const std::size_t lastStart = loop ? n : length - block + 1;
    double sum = 0.0;
    for (std::size_t i = 0; i < block; ++i)
    {
        sum += squares[i];
    }
    for (std::size_t start = 0; start < lastStart; start += hop)
    {
        if (start > 0)
        {
            // Slides the window by one hop: at 48 kHz, 4800 squares leave and 4800 enter, instead
            // of 19200 being summed again.
            for (std::size_t i = start - hop; i < start; ++i)
            {
                sum -= squares[i];
                sum += squares[i + block];
            }
        }
        // Rounding in the running sum can leave it slightly below zero.
        blocks.push_back(std::max(0.0, sum) / static_cast<double>(block));
    }

    double above = 0.0;
    int aboveCount = 0;
    for (double z : blocks)
    {
        reading.momentaryMax = std::max(reading.momentaryMax, ToLufs(z));
        if (ToLufs(z) > -70.0)
        {
            above += z;
            ++aboveCount;
        }
    }
    if (aboveCount == 0)
    {
        return reading;
    }
    // Blocks of 0.01 and 0.0001 average 0.00505, or -23.7 LUFS; the gate at -33.7 drops the
    // second, at -40.7.
    const double relativeGate = ToLufs(above / aboveCount) - 10.0;
    double gated = 0.0;
    int gatedCount = 0;
    for (double z : blocks)
    {
        if (ToLufs(z) > -70.0 && ToLufs(z) > relativeGate)
        {
            gated += z;
            ++gatedCount;
        }
    }
    // The loudest block always clears a gate 10 below the mean, so gatedCount is at least one.
    reading.integrated = ToLufs(gated / gatedCount);
    return reading;
}

} // namespace tools
