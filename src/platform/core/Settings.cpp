#include "platform/core/Settings.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <cerrno>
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

void Settings::Open(const std::string& dir)
{
    m_values.clear();
    m_path.clear();
    if (dir.empty())
    {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    m_path = (std::filesystem::path(dir) / kFileName).string();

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

std::string Settings::Serialize() const
{
    std::string s = kHeader;
    s += '\n';
    for (const auto& [k, v] : m_values)
    {
        s += k;
        s += ' ';
        s += std::to_string(v);
        s += '\n';
    }
    s += "end " + std::to_string(m_values.size()) + "\n";
    return s;
}

int Settings::GetInt(const std::string& key, int defaultValue) const
{
    auto it = m_values.find(key);
    return it != m_values.end() ? it->second : defaultValue;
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
    Save();
}

void Settings::DeleteKey(const std::string& key)
{
    if (m_values.erase(key) > 0)
    {
        Save();
    }
}

bool Settings::WriteTemporary() const
{
    if (m_path.empty())
    {
        return false;
    }
    std::string tmp = m_path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
    {
        Log("settings: %s: cannot write (%s)", tmp.c_str(), std::strerror(errno));
        return false;
    }
    std::string data = Serialize();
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

bool Settings::Save() const
{
    if (!WriteTemporary())
    {
        return false;
    }
    std::string tmp = m_path + ".tmp";
    if (std::rename(tmp.c_str(), m_path.c_str()) != 0)
    {
        Log("settings: %s: cannot replace (%s)", m_path.c_str(), std::strerror(errno));
        return false;
    }
    // Make the rename itself durable.
    std::string dir = std::filesystem::path(m_path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0)
    {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace pf
