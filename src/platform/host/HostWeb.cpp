// The browser's host: JavaScript blocks inside EM_ASM are not C++, so clang-format keeps off this file.
// clang-format off
#include "platform/host/Host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <algorithm>

namespace
{
// Where the page writes a file dropped on it, and whether one came since the game last looked.
constexpr const char* kDroppedPath = "/tmp/dropped-run.txt";
bool s_dropped = false;
} // namespace

// Called by the page (pre.js) once it has written a dropped file to kDroppedPath.
extern "C" EMSCRIPTEN_KEEPALIVE void ef_file_dropped()
{
    s_dropped = true;
}

namespace pf::host
{

std::string TakeDroppedFile()
{
    if (!s_dropped)
    {
        return {};
    }
    s_dropped = false;
    return kDroppedPath;
}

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

bool FitCanvasToPage(int& width, int& height)
{
    // One canvas pixel per CSS pixel of the box the style sheet gives it (the whole screen).
    const int size = EM_ASM_INT({
        var c = Module['canvas'];
        if (!c || !c.clientWidth || !c.clientHeight)
        {
            return 0;
        }
        return Math.min(4096, Math.round(c.clientWidth)) * 65536 + Math.min(4096, Math.round(c.clientHeight));
    });
    if (size <= 0)
    {
        return false;
    }
    const int w = size / 65536;
    const int h = size % 65536;
    if (w == width && h == height)
    {
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool PageOwnsFullscreen() { return true; }

bool PageIsFullscreen()
{
    return EM_ASM_INT({ return document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0; }) != 0;
}

void RequestPageFullscreen(bool on)
{
    EM_ASM({
        if (typeof EF_SetFullscreen === 'function')
        {
            EF_SetFullscreen($0 != 0);
        }
    }, on ? 1 : 0);
}

bool PageHidesGame()
{
    // The same rule as the page's style sheet shows its card by (tools/web/shell.html).
    return EM_ASM_INT({
        if (typeof matchMedia !== 'function')
        {
            return 0;
        }
        Module['EF_portrait'] = Module['EF_portrait'] || matchMedia('(orientation: portrait) and (pointer: coarse)');
        return Module['EF_portrait'].matches ? 1 : 0;
    }) != 0;
}

bool ShareText(const std::string& text)
{
    return EM_ASM_INT({
        var text = UTF8ToString($0);
        if (navigator.share)
        {
            navigator.share({ title: 'Eight Fronts', text: text, url: location.href.split('?')[0] }).catch(function () {});
            return 1;
        }
        if (navigator.clipboard && navigator.clipboard.writeText)
        {
            navigator.clipboard.writeText(text + ' ' + location.href.split('?')[0]).catch(function () {});
        }
        return 0;
    }, text.c_str()) != 0;
}

bool CanQuit() { return false; }

bool HasTouchScreen()
{
    if (SDL_GetNumTouchDevices() > 0)
    {
        return true;
    }
    return EM_ASM_INT({
        return typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches ? 1 : 0;
    }) != 0;
}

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

bool ExportFile(const std::string& name, const std::string& text, std::string& where, std::string& error)
{
    (void)error;
    // A download of the text, under its name, through a link the page clicks for the player.
    EM_ASM(
        {
            var blob = new Blob([UTF8ToString($1)], {type : 'text/plain'});
            var a = document.createElement('a');
            a.href = URL.createObjectURL(blob);
            a.download = UTF8ToString($0);
            document.body.appendChild(a);
            a.click();
            setTimeout(function() {
                URL.revokeObjectURL(a.href);
                a.remove();
            }, 1000);
        },
        name.c_str(), text.c_str());
    where = "your downloads";
    return true;
}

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

void StopAudio()
{
    // SDL disconnects its sound node as it closes, but a request the browser has already queued would
    // still call the closed device (or the next one's place): the node forgets its handler first.
    EM_ASM({
        var sdl = Module['SDL2'];
        if (sdl && sdl.audio && sdl.audio.scriptProcessorNode)
        {
            sdl.audio.scriptProcessorNode.onaudioprocess = null;
        }
    });
}

bool DecodePng(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgba, int& width,
               int& height, std::string& error, bool keepPixels)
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
    if (!keepPixels)
    {
        std::vector<std::uint8_t>().swap(rgba);
    }
    return true;
}

} // namespace pf::host
