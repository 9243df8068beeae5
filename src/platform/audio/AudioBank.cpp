/*
 * Turns a folder of JSON sound files into clips that are looked up by name. Load lists the paths,
 * has a few threads run LoadOne on them, then collects the results on the calling thread: clips
 * into m_clips, failures into m_broken and the caller's list. Long clips may come back as
 * placeholders, whose raw pointers and descriptions go into m_later for the m_maker thread to
 * fill. That thread walks m_later without a lock, so a new Load and the destructor both raise
 * m_stop and join it first.
 */
#include "platform/audio/AudioBank.h"

#include "platform/core/InputText.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>

namespace pf
{

namespace
{
constexpr unsigned kMaxLoadThreads = 6;
// A sound file is a page of parameters and notes.
constexpr std::size_t kMaxSoundFileBytes = 1u << 20;
} // namespace

AudioBank::~AudioBank()
{
    // Raised before the join, so that the wait covers at most the clip being made and not the rest
    // of the list. The join itself is needed: destroying a std::thread that is still joinable ends
    // the program.
    m_stop.store(true);
    Finish();
}

void AudioBank::Finish()
{
    if (m_maker.joinable())
    {
        m_maker.join();
    }
}

bool AudioBank::LoadFile(const std::string& path, const AudioBankOptions& options,
                         std::unique_ptr<AudioClip>& out, std::string& error)
{
    return LoadOne(path, options, out, error, nullptr);
}

bool AudioBank::LoadOne(const std::string& path, const AudioBankOptions& options,
                        std::unique_ptr<AudioClip>& out, std::string& error, Later* later)
{
    std::string text;
    std::string problem;
    ReadResult read = ReadWholeFile(path, kMaxSoundFileBytes, text, problem);
    if (read != ReadResult::Ok)
    {
        // LoadOne's error lines start with the path exactly as given; Load relies on that prefix
        // to put a shorter name in its place.
        error = path + ": " + (read == ReadResult::Missing ? std::string("cannot be read") : problem);
        return false;
    }
    SoundDesc sound;
    std::string what;
    if (!ParseSound(text, sound, what))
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
    const std::size_t frames = Synth::Length(sound, options.sampleRate);
    // At 44100 Hz the limit is 4 * 44100 = 176400 frames; a clip of exactly that many still counts
    // as short.
    const bool longClip =
        static_cast<double>(frames) > static_cast<double>(AudioClip::kStreamSeconds) * options.sampleRate;
    if (later != nullptr && options.musicLater && longClip)
    {
        out = AudioClip::Pending(name, options.sampleRate, frames);
        // A raw pointer is enough: moving the unique_ptr into m_clips later leaves the clip at the
        // same address.
        later->clip = out.get();
        later->sound = std::move(sound);
        return true;
    }
    if (longClip && sound.kind == SoundDesc::Kind::Music)
    {
        std::vector<float> piece;
        out = AudioClip::Pending(name, options.sampleRate, frames);
        out->Compose(sound.music, &piece);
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
    // The previous maker may still be filling clips, so it is stopped and joined before they are
    // cleared. m_stop is then lowered again, or the new maker would quit before its first clip.
    m_stop.store(true);
    Finish();
    m_stop.store(false);
    m_later.clear();
    m_clips.clear();
    m_broken.clear();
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
    // Directory order is unspecified; sorting gives the clips and the error lines the same order
    // on each run.
    std::sort(paths.begin(), paths.end());

    // Synthesizing is most of the start-up: the files are rendered side by side on a few threads (each
    // clip is a pure function of its file), then readied for the device here, in file order.
    std::vector<std::unique_ptr<AudioClip>> clips(paths.size());
    std::vector<std::string> fileErrors(paths.size());
    // Each path has its own slot in these three vectors, which keep their size while the threads
    // run, so the workers need no lock.
    std::vector<Later> later(paths.size());
    std::atomic<std::size_t> next{0};
    auto work = [&]()
    {
        for (std::size_t i = next++; i < paths.size(); i = next++)
        {
            LoadOne(paths[i], options, clips[i], fileErrors[i], &later[i]);
        }
    };
    unsigned threads =
        options.render ? std::min<unsigned>(kMaxLoadThreads, std::thread::hardware_concurrency()) : 1;
    // hardware_concurrency may return 0, hence the floor of one. With 3 files on 8 cores: min(6,
    // 8) = 6, then min(6, 3) = 3, so two helpers and the calling thread.
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(paths.size())));
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t)
    {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& t : helpers)
    {
        t.join();
    }

    bool ok = true;
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        if (clips[i] == nullptr)
        {
            // Named from the folder, as the other content names its files: "sounds/Chet.json: ...".
            const std::string shown = std::filesystem::path(folder).filename().string() + "/" +
                                      std::filesystem::path(paths[i]).filename().string();
            std::string line = fileErrors[i];
            if (line.compare(0, paths[i].size(), paths[i]) == 0)
            {
                line = Excerpt(shown, 2 * kQuoteLength) + line.substr(paths[i].size());
            }
            m_broken.emplace(std::filesystem::path(paths[i]).stem().string(), line);
            errors.push_back(line);
            ok = false;
            continue;
        }
        if (AudioDevice* device = AudioDevice::Current())
        {
            clips[i]->Prepare(*device);
        }
        m_clips.push_back(std::move(clips[i]));
        if (later[i].clip != nullptr)
        {
            m_later.push_back(std::move(later[i]));
        }
    }
    if (m_later.empty())
    {
        return ok;
    }
    // On its own thread a tune is prepared without the memory of its samples, in twice the time it
    // takes with them; before the first frame (without threads) time matters more.
    auto makeLater = [this, rate = options.sampleRate](bool quick)
    {
        std::vector<float> samples;
        for (Later& l : m_later)
        {
            // Looked at between clips only: a clip once begun is finished.
            if (m_stop.load())
            {
                return;
            }
            if (l.sound.kind == SoundDesc::Kind::Music)
            {
                l.clip->Compose(l.sound.music, quick ? &samples : nullptr);
                continue;
            }
            Synth::Render(l.sound, rate, samples);
            l.clip->Fill(samples);
        }
    };
    if (!host::HasThreads())
    {
        makeLater(true); // a build without threads (the browser's) makes its tunes before the first frame
        return ok;
    }
    // The thread runs its own copy of makeLater, which holds the rate by value because the
    // caller's options may be gone once Load has returned.
    m_maker = std::thread(makeLater, false);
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

const std::string* AudioBank::Broken(std::string_view name) const
{
    // The map's transparent comparison takes the string_view without building a string. The
    // pointer returned holds until the next Load clears the map.
    auto it = m_broken.find(name);
    return it == m_broken.end() ? nullptr : &it->second;
}

const AudioClip* AudioBank::Find(const std::string& name) const
{
    auto it = std::lower_bound(m_clips.begin(), m_clips.end(), name,
                               [](const std::unique_ptr<AudioClip>& c, const std::string& n)
                               { return c->name() < n; });
    // lower_bound stops at the first clip whose name is not below the one asked for, so a near
    // miss must still be turned into nullptr.
    return it != m_clips.end() && (*it)->name() == name ? it->get() : nullptr;
}

} // namespace pf
