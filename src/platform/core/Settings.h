#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pf
{

// The persistent settings store: integers by key, kept in memory and saved to one small text file by a
// writer thread. A write on the game thread only changes the values in memory and hands their text to
// the writer (no system call, no allocation once the text buffer has its size); the writer saves the
// latest text it was handed, coalescing the writes in between. Every save replaces the file atomically
// (temporary file, fsync, rename, fsync of the folder), so a crash at any moment leaves either older
// values or newer ones, never a torn file. Flush() has the writer save the latest values at once (the game
// calls it where losing the last moments would matter: pause, focus loss, stage end); Sync() waits until
// they are on disk (exit).
class Settings
{
public:
    static constexpr const char* kFileName = "settings.txt";

    Settings();
    ~Settings(); // syncs
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Uses dir as the folder of the file (created when missing). An empty dir keeps the values in memory
    // only (a fresh store: nothing is read, nothing is written). A missing file gives the defaults
    // quietly; an empty, truncated or garbled one gives the defaults and one warning line naming the file.
    // A folder that cannot be made or a settings file that is a folder gives one line; so does the first
    // save that fails (a full disk, no permission), and not the ones after it until a save succeeds.
    // Either way the values are kept in memory and the game goes on.
    void Open(const std::string& dir);

    int GetInt(const std::string& key, int defaultValue) const;
    // GetInt for a value that must lie in [lo, hi]: one outside it gives defaultValue, and the first
    // time one warning line naming the file, the key and the range.
    int GetIntInRange(const std::string& key, int defaultValue, int lo, int hi) const;
    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    // A line of explanation the file carries above a key ("# " and the text), for whoever opens it.
    // Comment lines are skipped when the file is read, so files without them read the same. The key's
    // entry is made ready too (kept out of the values until it is set), so that the first SetInt of a
    // noted key allocates nothing.
    void SetNote(const std::string& key, const std::string& text);

    // Wakes the writer to save the values as they are now, without waiting for the disk.
    void Flush();
    // Blocks until the values as they are now are saved. Free when nothing changed since the last save.
    void Sync();
    // Hands values the writer was too busy to take to it now; the world calls it every step.
    void Pump();

    const std::string& path() const { return m_path; }
    // Writes the temporary file without putting it in place: what a crash between the
    // two steps leaves behind. For tests.
    bool WriteTemporary() const;
    // Saves done by the writer or by Sync since Open. For tests.
    std::uint64_t saveCount() const;

private:
    bool Parse(const std::string& text, std::map<std::string, int>& out, std::string& error) const;
    void SerializeInto(std::string& out) const;
    void Changed();
    void SayFault(const std::string& what);
    bool Publish(bool wait);
    void SaveLatest(bool wait);
    void StartWriter();
    void StopWriter();
    void WriterLoop();

    std::string m_path;
    std::map<std::string, int> m_values;           // the game thread's own
    mutable std::map<std::string, int> m_reported; // out-of-range values already warned about
    std::map<std::string, std::string> m_notes;
    std::vector<std::map<std::string, int>::node_type> m_ready; // entries of noted keys not yet set
    bool m_unpublished = false; // m_values changed since they were last handed over

    // Handed over by the game thread, taken by the writer (guarded by m_textMutex; during play both
    // sides only try to lock it, so neither ever sleeps on it).
    std::mutex m_textMutex;
    std::string m_text;
    std::uint64_t m_textVersion = 0;

    // One save at a time (the writer's or Flush's), and what was saved last.
    mutable std::mutex m_fileMutex;
    std::string m_saving;
    std::uint64_t m_savedVersion = 0;
    std::uint64_t m_saveCount = 0;
    bool m_faultSaid = false; // a save fault was logged and no save has succeeded since

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_saveNow = false;
    std::thread m_writer;
};

// The per-user folder for settings and the high score.
std::string UserDataFolder();

// Writes a whole file the way the settings are saved (temporary file, fsync, rename, fsync of the
// folder): a crash at any moment leaves the old file or the new one. False with one line in error.
bool SaveFileAtomically(const std::string& path, const std::string& data, std::string& error);

} // namespace pf
