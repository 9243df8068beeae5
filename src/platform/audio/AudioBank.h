#pragma once

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

#include <memory>
#include <string>
#include <vector>

namespace pf
{

struct AudioBankOptions
{
    int sampleRate = AudioDevice::kDefaultSampleRate;
    // False makes length-only clips (for silent runs): the files are still read and checked.
    bool render = true;

    // What the running game wants: the open device's rate, or length-only clips when it is silent
    // (no device, the null backend, or a device that could not open).
    static AudioBankOptions ForCurrentDevice();
};

// Every sound of the game: the sound files of a folder, synthesized at start-up, found by name.
// A clip's name is its file name without ".json" (SoundHome.json -> "SoundHome").
class AudioBank
{
public:
    // Loads every *.json file of the folder, in name order. Each bad file adds one line to `errors`,
    // naming the file and what is wrong, and gives no clip; the good ones still load. False on any error.
    // Clips made at the rate of the open device are readied for it, so their first play allocates nothing.
    bool Load(const std::string& folder, const AudioBankOptions& options, std::vector<std::string>& errors);

    // nullptr when no clip has that name.
    const AudioClip* Find(const std::string& name) const;
    const std::vector<std::unique_ptr<AudioClip>>& clips() const { return m_clips; }

    // Reads and synthesizes one sound file; false with one line naming the file otherwise.
    static bool LoadFile(const std::string& path, const AudioBankOptions& options,
                         std::unique_ptr<AudioClip>& out, std::string& error);

private:
    std::vector<std::unique_ptr<AudioClip>> m_clips; // sorted by name
};

} // namespace pf
