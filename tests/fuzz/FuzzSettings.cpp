// The settings file: whatever it holds, opening the store gives values or the defaults and at most a
// line, and closing it writes nothing that was not changed.
#include "FuzzScratch.h"

#include "platform/core/Settings.h"

#include <cstdio>
#include <cstdlib>

namespace
{
std::string s_dir;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_dir = fuzz::FuzzScratch::Get().Folder("settings");
    fuzz::CaptureLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzScratch::Get().Write("settings/settings.txt", data, size);
    {
        pf::Settings settings;
        settings.Open(s_dir);
        settings.GetInt("sound", 1);
        settings.GetInt("MaxScore", 0);
        if (settings.saveCount() != 0)
        {
            std::fprintf(stderr, "fuzz: opening the settings saved them\n");
            std::abort();
        }
    }
    std::vector<std::string> lines = fuzz::TakeLog();
    if (lines.size() > 1)
    {
        std::fprintf(stderr, "fuzz: opening the settings said %zu lines\n", lines.size());
        std::abort();
    }
    return 0;
}
