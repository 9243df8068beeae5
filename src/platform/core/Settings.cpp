#include "platform/core/Settings.h"

#include "platform/core/Log.h"

#include <SDL.h>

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

bool ReadFile(const std::string& path, std::string& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
    {
        return false;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
    {
        out.append(buffer, n);
    }
    std::fclose(f);
    return true;
}

bool IsKeyChar(char c) { return c > ' ' && c != '#' && c <= '~'; }

constexpr std::size_t kTextCapacity = 4096;
constexpr int kWriterPeriodMs = 50;

bool WriteTemporaryFile(const std::string& path, const std::string& data)
{
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
    {
        Log("settings: %s: cannot write (%s)", tmp.c_str(), std::strerror(errno));
        return false;
    }
    const char* p = data.data();
    std::size_t left = data.size();
    bool ok = true;
    while (left > 0)
    {
        ssize_t n = ::write(fd, p, left);
        if (n < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok)
    {
        Log("settings: %s: write failed (%s)", tmp.c_str(), std::strerror(errno));
    }
    return ok;
}

// Temporary file, fsync, rename over the old file, fsync of the folder (so the rename itself is durable).
bool SaveFile(const std::string& path, const std::string& data)
{
    if (!WriteTemporaryFile(path, data))
    {
        return false;
    }
    std::string tmp = path + ".tmp";
    if (std::rename(tmp.c_str(), path.c_str()) != 0)
    {
        Log("settings: %s: cannot replace (%s)", path.c_str(), std::strerror(errno));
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
    char* p = SDL_GetPrefPath("EightFronts", "EightFronts");
    if (p == nullptr)
    {
        return ".";
    }
    std::string dir(p);
    SDL_free(p);
    return dir;
}

Settings::Settings() { m_text.reserve(kTextCapacity); }

Settings::~Settings() { StopWriter(); }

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
    }
    if (dir.empty())
    {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    m_path = (std::filesystem::path(dir) / kFileName).string();
    StartWriter();

    std::string text;
    if (!ReadFile(m_path, text))
    {
        return; // first run: defaults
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
        Log("settings: %s: %s is %d, not from %d to %d; using %d", m_path.empty() ? "(in memory)" : m_path.c_str(),
            key.c_str(), value, lo, hi, defaultValue);
    }
    return defaultValue;
}

bool Settings::HasKey(const std::string& key) const { return m_values.count(key) != 0; }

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
    m_values[key] = value;
    Changed();
}

void Settings::SetNote(const std::string& key, const std::string& text)
{
    if (text.find('\n') != std::string::npos)
    {
        return;
    }
    m_notes[key] = text;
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
    return WriteTemporaryFile(m_path, data);
}

std::uint64_t Settings::saveCount() const
{
    std::lock_guard<std::mutex> file(m_fileMutex);
    return m_saveCount;
}

void Settings::Changed()
{
    if (m_path.empty())
    {
        return;
    }
    m_unpublished = true;
    Publish(false);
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
    if (SaveFile(m_path, m_saving))
    {
        m_saveCount += 1;
    }
    m_savedVersion = version; // a failed save was logged; it is not retried until the values change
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
