#include "platform/host/Host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <algorithm>

namespace pf::host
{

namespace
{
// The loop's two functions, alive for as long as the page runs.
struct Loop
{
    std::function<bool()> frame;
    std::function<int()> finish;
};
Loop* s_loop = nullptr;

void OneFrame()
{
    if (s_loop->frame())
    {
        return;
    }
    emscripten_cancel_main_loop();
    s_loop->finish();
}
} // namespace

int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finish)
{
    s_loop = new Loop{frame, finish};
    // Never returns: the frames run from the browser's animation frame once this script yields.
    emscripten_set_main_loop(OneFrame, 0, 1);
    return 0;
}

bool LoopIsPaced() { return true; }

bool PageScalesWindow() { return true; }

std::string ProgramFolder()
{
    char* base = SDL_GetBasePath();
    if (base == nullptr)
    {
        return {};
    }
    std::string dir(base);
    SDL_free(base);
    return dir;
}

// Mounted on the browser's persistent store by the page before the game starts (tools/web/pre.js).
std::string SettingsFolder() { return "/persist"; }

bool HasThreads() { return false; }

void PersistSettings()
{
    // Copies the folder to the browser's store in one transaction: a reload during it keeps the last
    // whole copy. A save that comes while one is under way is copied right after it.
    EM_ASM({
        if (typeof EF_PersistSettings === 'function')
        {
            EF_PersistSettings();
        }
    });
}

void StartAudio()
{
    EM_ASM({
        if (typeof EF_StartAudioOnGesture === 'function')
        {
            EF_StartAudioOnGesture();
        }
    });
}

bool DecodePng(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgba, int& width,
               int& height, std::string& error)
{
    // SDL_image's stb decoder: it says what is wrong through IMG_GetError, never on the console.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    SDL_Surface* read = rw != nullptr ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
    SDL_Surface* surface = read != nullptr ? SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (read != nullptr)
    {
        SDL_FreeSurface(read);
    }
    if (surface == nullptr)
    {
        error = IMG_GetError();
        return false;
    }
    width = surface->w;
    height = surface->h;
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y)
    {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
        std::copy(row, row + static_cast<std::size_t>(width) * 4, rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

} // namespace pf::host
