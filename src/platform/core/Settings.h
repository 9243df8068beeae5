#pragma once

#include <map>
#include <string>

namespace pf
{

// The persistent settings store: integers by key, kept in one small text file.
// Every write replaces the file atomically (temporary file, flush, rename), so a crash
// at any moment leaves either the old values or the new ones.
class Settings
{
public:
    static constexpr const char* kFileName = "settings.txt";

    // Uses dir as the folder of the file (created when missing). An empty dir keeps
    // the values in memory only. A missing file gives the defaults quietly; an empty,
    // truncated or garbled one gives the defaults and one warning line naming the file.
    void Open(const std::string& dir);

    int GetInt(const std::string& key, int defaultValue) const;
    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);

    const std::string& path() const { return m_path; }
    // Writes the temporary file without putting it in place: what a crash between the
    // two steps leaves behind. For tests.
    bool WriteTemporary() const;

private:
    bool Save() const;
    bool Parse(const std::string& text, std::map<std::string, int>& out, std::string& error) const;
    std::string Serialize() const;

    std::string m_path;
    std::map<std::string, int> m_values;
};

// The per-user folder for settings and the high score.
std::string UserDataFolder();

} // namespace pf
