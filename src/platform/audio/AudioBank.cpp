#include "platform/audio/AudioBank.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pf
{

bool AudioBank::LoadFile(const std::string& path, const AudioBankOptions& options,
                         std::unique_ptr<AudioClip>& out, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    SoundDesc sound;
    std::string what;
    if (!ParseSound(text.str(), sound, what))
    {
        error = path + ": " + what;
        return false;
    }
    const std::string name = std::filesystem::path(path).stem().string();
    if (!options.render)
    {
        out = std::make_unique<AudioClip>(name, options.sampleRate, Synth::Length(sound, options.sampleRate));
        return true;
    }
    std::vector<float> samples;
    Synth::Render(sound, options.sampleRate, samples);
    out = std::make_unique<AudioClip>(name, options.sampleRate, std::move(samples));
    return true;
}

bool AudioBank::Load(const std::string& folder, const AudioBankOptions& options,
                     std::vector<std::string>& errors)
{
    m_clips.clear();
    std::error_code ec;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
        {
            paths.push_back(entry.path().string());
        }
    }
    if (ec)
    {
        errors.push_back(folder + ": cannot be read as a folder of sounds (" + ec.message() + ")");
        return false;
    }
    std::sort(paths.begin(), paths.end());
    bool ok = true;
    for (const auto& path : paths)
    {
        std::unique_ptr<AudioClip> clip;
        std::string error;
        if (!LoadFile(path, options, clip, error))
        {
            errors.push_back(error);
            ok = false;
            continue;
        }
        if (AudioDevice* device = AudioDevice::Current())
        {
            clip->Prepare(*device);
        }
        m_clips.push_back(std::move(clip));
    }
    return ok;
}

AudioBankOptions AudioBankOptions::ForCurrentDevice()
{
    AudioBankOptions options;
    const AudioDevice* device = AudioDevice::Current();
    options.render = device != nullptr && device->isOpen();
    if (device != nullptr)
    {
        options.sampleRate = device->sampleRate();
    }
    return options;
}

const AudioClip* AudioBank::Find(const std::string& name) const
{
    auto it = std::lower_bound(m_clips.begin(), m_clips.end(), name,
                               [](const std::unique_ptr<AudioClip>& c, const std::string& n)
                               { return c->name() < n; });
    return it != m_clips.end() && (*it)->name() == name ? it->get() : nullptr;
}

} // namespace pf
