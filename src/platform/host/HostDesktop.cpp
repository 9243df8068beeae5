#include "platform/host/Host.h"

#include "platform/core/Settings.h"

#include <SDL.h>
#include <png.h>

#include <cstring>

#include <cstdlib>
#include <filesystem>

#ifdef __linux__
#include <unistd.h>
#endif

namespace pf::host
{

int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finish)
{
    while (frame())
    {
    }
    return finish();
}

bool LoopIsPaced()
{
    return false;
}

bool PageScalesWindow()
{
    return false;
}

bool FitCanvasToPage(int& width, int& height)
{
    (void)width;
    (void)height;
    return false;
}

bool PageOwnsFullscreen()
{
    return false;
}

bool PageIsFullscreen()
{
    return false;
}

void RequestPageFullscreen(bool on)
{
    (void)on;
}

bool PageHidesGame()
{
    return false;
}

bool ShareText(const std::string& text)
{
    SDL_SetClipboardText(text.c_str());
    return false;
}

bool CanQuit()
{
    return true;
}

bool HasTouchScreen()
{
    return SDL_GetNumTouchDevices() > 0;
}

std::string ProgramFolder()
{
#ifdef __linux__
    // What SDL_GetBasePath reads on Linux, without opening SDL for it (a headless run never does).
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
    {
        return {};
    }
    std::string dir(path, static_cast<std::size_t>(n));
    return dir.substr(0, dir.rfind('/') + 1);
#else
    char* base = SDL_GetBasePath();
    if (base == nullptr)
    {
        return {};
    }
    std::string dir(base);
    SDL_free(base);
    return dir;
#endif
}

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

bool HasThreads()
{
    return true;
}

std::string TakeDroppedFile()
{
    return {};
}

bool ExportFile(const std::string& name, const std::string& text, std::string& where, std::string& error)
{
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0')
    {
        home = std::getenv("USERPROFILE");
    }
    const std::string dir = home != nullptr && home[0] != '\0' ? home : ".";
    where = (std::filesystem::path(dir) / name).string();
    return SaveFileAtomically(where, text, error);
}

void PersistSettings()
{
}

void StartAudio()
{
}

void StopAudio()
{
}

bool DecodePng(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgba, int& width,
               int& height, std::string& error)
{
    // libpng's simplified reader keeps its errors and warnings in the image record instead of printing
    // them, and checks every chunk's CRC and the length of the pixel data.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data, size) == 0)
    {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0)
    {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

} // namespace pf::host
