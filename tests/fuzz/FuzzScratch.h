#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz
{

// A folder of the fuzzing process's own, in memory where the machine has it, removed at exit: the
// loaders read their input from files in it the way the game reads its own.
class FuzzScratch
{
public:
    // Makes the folder once per process; every call gives the same one.
    static FuzzScratch& Get();

    const std::string& dir() const { return m_dir; }
    // Writes data to a file under the folder (its parent folders made) and returns its full path.
    std::string Write(const std::string& relative, const std::uint8_t* data, std::size_t size);
    // Makes a folder under the folder; returns its full path.
    std::string Folder(const std::string& relative);
    // A link under the folder to a file or folder elsewhere (the shipped assets).
    void Link(const std::string& relative, const std::string& target);

    ~FuzzScratch();

private:
    FuzzScratch();
    std::string m_dir;
};

// The shipped assets folder the targets read their fixed files from.
std::string ShippedAssets();

// Every line a loader says about bad input must be short and printable; stops the run (a finding)
// when one is not.
void CheckErrorLine(std::string_view line);
void CheckErrorLines(const std::vector<std::string>& lines);

// Starts capturing the engine's log lines (and checking each one); Take hands over what was said.
void CaptureLog();
std::vector<std::string> TakeLog();

} // namespace fuzz
