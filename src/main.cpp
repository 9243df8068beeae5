// Eight Fronts: the command line, the window or the headless runner, and the loop.
#include "game/GameInfo.h"
#include "platform/World.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{

struct Options
{
    bool headless = false;
    int frames = -1;
    std::uint64_t seed = 12345;
    std::string settingsDir;
};

void PrintHelp()
{
    std::printf("%s %s\n\n", game::kGameTitle, game::kGameVersion);
    std::printf("usage: eightfronts [options]\n\n"
                "  --headless          run without a window or sound\n"
                "  --frames N          stop after N frames\n"
                "  --seed N            seed of the game's random numbers\n"
                "  --settings DIR      keep settings and the high score in DIR\n"
                "  --help              show this text\n");
}

bool ParseInt(const char* text, long long& out)
{
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0';
}

// Returns 0 to run, 1 to stop with success, 2 on a bad command line.
int Parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i)
    {
        const char* a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc)
            {
                std::fprintf(stderr, "eightfronts: %s needs a value\n", a);
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long long n = 0;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
        {
            PrintHelp();
            return 1;
        }
        else if (std::strcmp(a, "--headless") == 0)
        {
            o.headless = true;
        }
        else if (std::strcmp(a, "--frames") == 0)
        {
            if (!value(v) || !ParseInt(v, n) || n < 0)
            {
                std::fprintf(stderr, "eightfronts: --frames needs a whole number of frames\n");
                return 2;
            }
            o.frames = static_cast<int>(n);
        }
        else if (std::strcmp(a, "--seed") == 0)
        {
            if (!value(v) || !ParseInt(v, n))
            {
                std::fprintf(stderr, "eightfronts: --seed needs a number\n");
                return 2;
            }
            o.seed = static_cast<std::uint64_t>(n);
        }
        else if (std::strcmp(a, "--settings") == 0)
        {
            if (!value(v))
            {
                return 2;
            }
            o.settingsDir = v;
        }
        else
        {
            std::fprintf(stderr, "eightfronts: unknown option %s (see --help)\n", a);
            return 2;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    int parsed = Parse(argc, argv, options);
    if (parsed != 0)
    {
        return parsed == 1 ? 0 : 2;
    }
    pf::World world(options.seed);
    world.settings().Open(options.settingsDir.empty() ? pf::UserDataFolder() : options.settingsDir);
    int frames = options.frames >= 0 ? options.frames : (options.headless ? 600 : 600);
    world.Run(frames);
    return 0;
}
