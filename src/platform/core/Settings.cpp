#include "platform/core/Settings.h"

#include "platform/core/InputText.h"
#include "platform/core/Log.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace pf
{

namespace
{
constexpr const char* kHeader = "# eightfronts settings 1";

bool IsKeyChar(char c)
{
    return c > ' ' && c != '#' && c <= '~';
}

constexpr std::size_t kTextCapacity = 4096;
// The store holds a handful of keys; a file much larger than that is not one of ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr int kWriterPeriodMs = 50;

// On failure error says why, and no partial temporary file is left behind.
bool WriteTemporaryFile(const std::string& path, const std::string& data, std::string& error)
{
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
    {
        error = tmp + ": cannot write (" + std::strerror(errno) + ")";
        return false;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    int failure = 0;
    while (left > 0)
    {
        ssize_t n = ::write(fd, p, left);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            failure = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (failure == 0 && ::fsync(fd) != 0)
    {
        failure = errno;
    }
    if (::close(fd) != 0 && failure == 0)
    {
        failure = errno;
    }
    if (failure != 0)
    {
        ::unlink(tmp.c_str());
        error = tmp + ": cannot write (" + std::strerror(failure) + ")";
        return false;
    }
    return true;
}

// Temporary file, fsync, rename over the old file, fsync of the folder (so the rename itself is durable).
bool SaveFile(const std::string& path, const std::string& data, std::string& error)
{
    if (!WriteTemporaryFile(path, data, error))
    {
        return false;
    }
    std::string tmp = path + ".tmp";
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
    {
        error = path + ": cannot replace (" + std::strerror(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    std::string dir = std::filesystem::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0)
    {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}
} // namespace

std::string UserDataFolder()
{
    return host::SettingsFolder();
}

bool SaveFileAtomically(const std::string& path, const std::string& data, std::string& error)
{
    return SaveFile(path, data, error);
}

Settings::Settings()
{
    m_text.reserve(kTextCapacity);
}

Settings::~Settings()
{
    StopWriter();
}

void Settings::Open(const std::string& dir)
{
    StopWriter();
    m_values.clear();
    m_reported.clear();
    m_path.clear();
    m_unpublished = false;
    {
        std::lock_guard<std::mutex> file(m_fileMutex);
        std::lock_guard<std::mutex> text(m_textMutex);
        m_text.clear();
        m_textVersion = 0;
        m_savedVersion = 0;
        m_saveCount = 0;
        m_faultSaid = false;
    }
    if (dir.empty())
    {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    m_path = (std::filesystem::path(dir) / kFileName).string();
    StartWriter();
    if (ec)
    {
        // A file in the folder's place, no permission: the values live in memory for this session.
        SayFault(dir + ": cannot make the settings folder (" + ec.message() + ")");
        return;
    }

    std::string text;
    std::string problem;
    ReadResult read = ReadWholeFile(m_path, kMaxFileBytes, text, problem);
    if (read == ReadResult::Missing)
    {
        return; // first run: defaults
    }
    if (read == ReadResult::Failed)
    {
        std::error_code folder;
        if (std::filesystem::is_directory(m_path, folder))
        {
            // Saving cannot put a file in place of a folder either: this is the one line about it.
            SayFault(m_path + ": " + problem);
            return;
        }
        Log("settings: %s: %s; using the defaults", m_path.c_str(), problem.c_str());
        return;
    }
    std::map<std::string, int> parsed;
    std::string error;
    if (!Parse(text, parsed, error))
    {
        Log("settings: %s: %s; using the defaults", m_path.c_str(), error.c_str());
        return;
    }
    m_values = std::move(parsed);
}

// The file ends with "end N", N the number of entries, so a cut-off write is never taken for a whole one.
bool Settings::Parse(const std::string& text, std::map<std::string, int>& out, std::string& error) const
{
    if (text.empty())
    {
        error = "the file is empty";
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool ended = false;
    while (std::getline(in, line))
    {
        lineNo += 1;
        if (lineNo == 1)
        {
            if (line != kHeader)
            {
                error = "line 1 is not a settings header";
                return false;
            }
            continue;
        }
        if (line.empty() || line[0] == '#')
        {
            continue; // a note for the reader
        }
        if (ended)
        {
            error = "text after the end line at line " + std::to_string(lineNo);
            return false;
        }
        std::size_t space = line.find(' ');
        if (space == std::string::npos || space == 0)
        {
            error = "line " + std::to_string(lineNo) + " is not 'key value'";
            return false;
        }
        std::string key = line.substr(0, space);
        std::string value = line.substr(space + 1);
        for (char c : key)
        {
            if (!IsKeyChar(c))
            {
                error = "line " + std::to_string(lineNo) + " has a bad key";
                return false;
            }
        }
        errno = 0;
        char* endp = nullptr;
        long v = std::strtol(value.c_str(), &endp, 10);
        if (value.empty() || *endp != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        {
            error = "line " + std::to_string(lineNo) + " has a value that is not an integer";
            return false;
        }
        if (key == "end")
        {
            if (static_cast<std::size_t>(v) != out.size())
            {
                error = "the entry count does not match (the file was cut off)";
                return false;
            }
            ended = true;
            continue;
        }
        out[key] = static_cast<int>(v);
    }
    if (!ended)
    {
        error = "the file is truncated";
        return false;
    }
    return true;
}

void Settings::SerializeInto(std::string& out) const
{
    // Appends into out's own buffer: no allocation once it is large enough.
    char number[16];
    out.clear();
    out += kHeader;
    out += '\n';
    for (const auto& [k, v] : m_values)
    {
        auto note = m_notes.find(k);
        if (note != m_notes.end())
        {
            out += "# ";
            out += note->second;
            out += '\n';
        }
        out += k;
        out += ' ';
        auto r = std::to_chars(number, number + sizeof(number), v);
        out.append(number, r.ptr);
        out += '\n';
    }
    out += "end ";
    auto r = std::to_chars(number, number + sizeof(number), m_values.size());
    out.append(number, r.ptr);
    out += '\n';
}

int Settings::GetInt(const std::string& key, int defaultValue) const
{
    auto it = m_values.find(key);
    return it != m_values.end() ? it->second : defaultValue;
}

int Settings::GetIntInRange(const std::string& key, int defaultValue, int lo, int hi) const
{
    int value = GetInt(key, defaultValue);
    if (value >= lo && value <= hi)
    {
        return value;
    }
    auto it = m_reported.find(key);
    if (it == m_reported.end() || it->second != value)
    {
        m_reported[key] = value;
        Log("settings: %s: %s is %d, not from %d to %d; using %d",
            m_path.empty() ? "(in memory)" : m_path.c_str(), key.c_str(), value, lo, hi, defaultValue);
    }
    return defaultValue;
}

bool Settings::HasKey(const std::string& key) const
{
    return m_values.count(key) != 0;
}

void Settings::SetInt(const std::string& key, int value)
{
    if (key.empty() || key == "end")
    {
        return;
    }
    for (char c : key)
    {
        if (!IsKeyChar(c))
        {
            return;
        }
    }
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value)
    {
        return;
    }
    if (it != m_values.end())
    {
        it->second = value;
        Changed();
        return;
    }
    auto ready = std::find_if(m_ready.begin(), m_ready.end(), [&](const auto& n) { return n.key() == key; });
    if (ready != m_ready.end())
    {
        ready->mapped() = value;
        m_values.insert(std::move(*ready));
        m_ready.erase(ready);
    }
    else
    {
        m_values[key] = value;
    }
    Changed();
}

void Settings::SetNote(const std::string& key, const std::string& text)
{
    if (text.find('\n') != std::string::npos)
    {
        return;
    }
    m_notes[key] = text;
    auto ready = std::find_if(m_ready.begin(), m_ready.end(), [&](const auto& n) { return n.key() == key; });
    if (m_values.count(key) == 0 && ready == m_ready.end())
    {
        std::map<std::string, int> one;
        one.emplace(key, 0);
        m_ready.push_back(one.extract(one.begin()));
    }
}

void Settings::DeleteKey(const std::string& key)
{
    if (m_values.erase(key) > 0)
    {
        Changed();
    }
}

bool Settings::WriteTemporary() const
{
    if (m_path.empty())
    {
        return false;
    }
    std::string data;
    SerializeInto(data);
    std::lock_guard<std::mutex> file(m_fileMutex);
    std::string error;
    return WriteTemporaryFile(m_path, data, error);
}

std::uint64_t Settings::saveCount() const
{
    std::lock_guard<std::mutex> file(m_fileMutex);
    return m_saveCount;
}

// The first fault of the store since it last saved: one line, and none for the saves that fail after it.
void Settings::SayFault(const std::string& what)
{
    std::lock_guard<std::mutex> file(m_fileMutex);
    if (m_faultSaid)
    {
        return;
    }
    m_faultSaid = true;
    Log("settings: %s; the settings are kept in memory for this session", what.c_str());
}

void Settings::Changed()
{
    if (m_path.empty())
    {
        return;
    }
    m_unpublished = true;
    Publish(false);
    if (!m_writer.joinable())
    {
        SaveLatest(true); // no writer thread on this host: save now
    }
}

void Settings::Pump()
{
    if (m_unpublished)
    {
        Publish(false);
    }
}

// Hands the values' text to the writer. Without wait it only tries the lock, and leaves the values for the
// next Pump when the writer is taking the previous text at this very moment.
bool Settings::Publish(bool wait)
{
    std::unique_lock<std::mutex> lock(m_textMutex, std::defer_lock);
    if (wait)
    {
        lock.lock();
    }
    else if (!lock.try_lock())
    {
        return false;
    }
    SerializeInto(m_text);
    m_textVersion += 1;
    m_unpublished = false;
    return true;
}

// Saves the latest text handed over, unless it is saved already. The writer does not wait for the text
// (the game thread may hold it); Sync does.
void Settings::SaveLatest(bool wait)
{
    std::lock_guard<std::mutex> file(m_fileMutex);
    std::uint64_t version = 0;
    {
        std::unique_lock<std::mutex> text(m_textMutex, std::defer_lock);
        if (wait)
        {
            text.lock();
        }
        else if (!text.try_lock())
        {
            return;
        }
        if (m_textVersion == m_savedVersion)
        {
            return;
        }
        m_saving.assign(m_text);
        version = m_textVersion;
    }
    std::string error;
    if (SaveFile(m_path, m_saving, error))
    {
        m_saveCount += 1;
        host::PersistSettings();
        m_faultSaid = false;
    }
    else if (!m_faultSaid)
    {
        m_faultSaid = true;
        Log("settings: %s; the settings are kept in memory for this session", error.c_str());
    }
    m_savedVersion = version; // a failed save is not retried until the values change
}

void Settings::Flush()
{
    if (m_path.empty())
    {
        return;
    }
    if (m_unpublished)
    {
        Publish(true);
    }
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_saveNow = true;
    }
    m_wake.notify_one();
}

void Settings::Sync()
{
    if (m_path.empty())
    {
        return;
    }
    if (m_unpublished)
    {
        Publish(true);
    }
    SaveLatest(true);
}

void Settings::StartWriter()
{
    m_stop = false;
    m_saveNow = false;
    if (!host::HasThreads())
    {
        return; // every change is saved as it is made (Changed)
    }
    m_writer = std::thread([this] { WriterLoop(); });
}

void Settings::StopWriter()
{
    if (!m_writer.joinable())
    {
        return;
    }
    Sync();
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_writer.join();
}

// Wakes a few times a second and saves what changed; during play the game thread never wakes it (that
// would be a system call), it only leaves the text waiting. Flush wakes it at once.
void Settings::WriterLoop()
{
    for (;;)
    {
        {
            std::unique_lock<std::mutex> lock(m_wakeMutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(kWriterPeriodMs),
                            [this] { return m_stop || m_saveNow; });
            if (m_stop)
            {
                return;
            }
            m_saveNow = false;
        }
        SaveLatest(false);
    }
}

} // namespace pf
