#pragma once

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace pf
{

struct AudioBankOptions
{
    int sampleRate = AudioDevice::kDefaultSampleRate;
    // False makes length-only clips (for silent runs): the files are still read and checked.
    bool render = true;
    // The long clips (the music) are made on a thread of their own once Load has returned, so that the
    // game shows its first frame sooner; each plays as silence until it is ready.
    bool musicLater = false;

    // What the running game wants: the open device's rate, or length-only clips when it is silent
    // (no device, the null backend, or a device that could not open).
    static AudioBankOptions ForCurrentDevice();
};

// Every sound of the game: the sound files of a folder, synthesized at start-up, found by name.
// A clip's name is its file name without ".json" (SoundHome.json -> "SoundHome").
class AudioBank
{
public:
    AudioBank() = default;
    ~AudioBank(); // waits for the music still being made
    AudioBank(const AudioBank&) = delete;
    AudioBank& operator=(const AudioBank&) = delete;

    // Loads every *.json file of the folder, in name order. Each bad file adds one line to `errors`,
    // naming the file and what is wrong, and gives no clip; the good ones still load. False on any error.
    // Clips made at the rate of the open device are readied for it, so their first play allocates nothing.
    bool Load(const std::string& folder, const AudioBankOptions& options, std::vector<std::string>& errors);

    // nullptr when no clip has that name.
    const AudioClip* Find(const std::string& name) const;
    // The error line of the sound file of that name when it was there but could not be loaded.
    const std::string* Broken(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioClip>>& clips() const { return m_clips; }

    // Reads and synthesizes one sound file; false with one line naming the file otherwise.
    static bool LoadFile(const std::string& path, const AudioBankOptions& options,
                         std::unique_ptr<AudioClip>& out, std::string& error);

    // Waits until every clip is made (the music of musicLater included).
    void Finish();

private:
    struct Later
    {
        AudioClip* clip = nullptr;
        SoundDesc sound;
    };
    static bool LoadOne(const std::string& path, const AudioBankOptions& options,
                        std::unique_ptr<AudioClip>& out, std::string& error, Later* later);

    std::vector<std::unique_ptr<AudioClip>> m_clips; // sorted by name
    std::vector<Later> m_later;
    std::map<std::string, std::string, std::less<>> m_broken; // by clip name: the file's error line
    std::thread m_maker;
    std::atomic<bool> m_stop{false};
};

} // namespace pf
