#include "platform/host/Host.h"

#include <SDL.h>

namespace pf::host
{

int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finish)
{
    while (frame())
    {
    }
    return finish();
}

bool LoopIsPaced() { return false; }

bool PageScalesWindow() { return false; }

std::string SettingsFolder()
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

bool HasThreads() { return true; }

void PersistSettings() {}

void StartAudio() {}

} // namespace pf::host
