/*
 * Gives the fuzz targets a private folder to put inputs in, and the checks that turn a bad error
 * line into an abort. Targets make folders and links once at start-up, then overwrite the same
 * input file on each run. A log sink can collect engine lines between runs, and TakeLog empties
 * that collection.
 */
#include "FuzzScratch.h"

#include "platform/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz
{

namespace fs = std::filesystem;

// Longer than any honest error line: the file's path, the object, the field and a quoted excerpt.
constexpr std::size_t kMaxErrorLine = 600;

FuzzScratch& FuzzScratch::Get()
{
    static FuzzScratch scratch;
    return scratch;
}

FuzzScratch::FuzzScratch()
{
    std::error_code ec;
    std::string base = fs::is_directory("/dev/shm", ec) ? "/dev/shm" : fs::temp_directory_path(ec).string();
    std::string pattern = base + "/eightfronts-fuzz-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs a writable, null-terminated
    // buffer rather than the string itself.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
    {
        std::fprintf(stderr, "fuzz: cannot make a scratch folder under %s\n", base.c_str());
        std::abort();
    }
    m_dir = name.data();
}

// Runs at normal exit, when the function-local static is destroyed; an abort skips it and leaves
// the folder behind. remove_all deletes symbolic links without following them, so the shipped
// assets they point to stay.
FuzzScratch::~FuzzScratch()
{
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

std::string FuzzScratch::Write(const std::string& relative, const std::uint8_t* data, std::size_t size)
{
    fs::path path = fs::path(m_dir) / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // The order matters: a short write shows in the fwrite count, while buffered data that fails
    // to reach the file shows only at fclose. An empty input passes, as 0 bytes written equals
    // size 0.
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0)
    {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
    return path.string();
}

std::string FuzzScratch::Folder(const std::string& relative)
{
    fs::path path = fs::path(m_dir) / relative;
    std::error_code ec;
    fs::create_directories(path, ec);
    return path.string();
}

void FuzzScratch::Link(const std::string& relative, const std::string& target)
{
    fs::path path = fs::path(m_dir) / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // create_symlink fails if the path exists, so an earlier link goes first. Its error is
    // overwritten by the next call, which makes a missing link harmless.
    fs::remove(path, ec);
    fs::create_symlink(target, path, ec);
    if (ec)
    {
        std::fprintf(stderr, "fuzz: cannot link %s to %s\n", path.c_str(), target.c_str());
        std::abort();
    }
}

std::string ShippedAssets()
{
    const char* env = std::getenv("EF_FUZZ_ASSETS");
    return env != nullptr ? env : EF_ASSETS_DIR;
}

void CheckErrorLine(std::string_view line)
{
    bool control = false;
    for (char c : line)
    {
        // The cast keeps bytes from 0x80 up, as in UTF-8 text, from turning negative where char is
        // signed and counting as control characters. A newline (0x0A) does count.
        control = control || static_cast<unsigned char>(c) < 0x20;
    }
    // A line of exactly 600 bytes passes and one of 601 aborts.
    if (line.size() <= kMaxErrorLine && !control)
    {
        return;
    }
    std::fprintf(stderr, "fuzz: an error line of %zu characters%s:\n%.*s\n", line.size(),
                 control ? " with control characters" : "",
                 static_cast<int>(std::min<std::size_t>(line.size(), 2000)), line.data());
    std::abort();
}

void CheckErrorLines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
    {
        CheckErrorLine(line);
    }
}

namespace
{
std::vector<std::string> s_log;
} // namespace

void CaptureLog()
{
    pf::SetLogSink(
        [](const char* line, void*)
        {
            CheckErrorLine(line);
            s_log.push_back(line);
        },
        nullptr);
}

std::vector<std::string> TakeLog()
{
    std::vector<std::string> out;
    // Swapping with an empty vector also clears the log, so the next run counts only its own
    // lines.
    out.swap(s_log);
    return out;
}

} // namespace fuzz
