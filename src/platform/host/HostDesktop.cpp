#include "platform/host/Host.h"

#include "platform/core/Settings.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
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
    // readlink adds no terminating null, so the string below is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
    {
        return {};
    }
    std::string dir(path, static_cast<std::size_t>(n));
    // Keeps the slash: "/opt/game/run" gives "/opt/game/".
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
        // Without a per-user folder, settings go to the current directory.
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

namespace
{

// One read of a PNG held in memory by libpng's own reader: where its errors go (kept as its simplified
// reader keeps them, at most 63 characters, then back to the setjmp in DecodeRgba8) and where its bytes
// come from.
struct PngRead
{
    std::jmp_buf jump;
    char message[64];
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void OnPngError(png_structp png, png_const_charp message)
{
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->message, sizeof read->message, "%s", message);
    std::longjmp(read->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp)
{
}

void ReadPngBytes(png_structp png, png_bytep out, std::size_t count)
{
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (count > read->size - read->at)
    {
        png_error(png, "read beyond end of data");
    }
    std::memcpy(out, read->data + read->at, count);
    read->at += count;
}

// The game's own sheets are 8-bit RGBA and not interlaced: each row is read straight into place, as the
// simplified reader would. The zlib stream's own checksum (Adler-32, over every pixel, most of the time a
// decode took) is not computed: every chunk's CRC, over the same data as it is stored, was checked before
// (pf::PngImage). Nothing here may own memory between the setjmp and a longjmp to it.
// rowStep: the bytes from one row of pixels to the next (0: every row into the same one).
bool DecodeRgba8(const std::uint8_t* data, std::size_t size, std::uint8_t* pixels, std::size_t rowStep,
                 std::size_t width, std::size_t height, std::string& error)
{
    PngRead read;
    read.message[0] = '\0';
    read.data = data;
    read.size = size;
    read.at = 0;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    if (setjmp(read.jump) != 0)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        error = read.message;
        return false;
    }
    png_set_read_fn(png, &read, ReadPngBytes);
    png_set_benign_errors(png, 1);
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != width || png_get_image_height(png, info) != height ||
        png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGBA ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
    {
        png_error(png, "the header changed while it was read");
    }
    for (std::size_t y = 0; y < height; ++y)
    {
        png_read_row(png, pixels + y * rowStep, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::uint32_t HeaderNumber(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

} // namespace

bool DecodePng(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgba, int& width,
               int& height, std::string& error, bool keepPixels)
{
    // The header chunk (checked by pf::PngImage) says which reader: the game's own 8-bit RGBA sheets are
    // read row by row, anything else by libpng's simplified reader.
    if (size >= 29 && data[24] == 8 && data[25] == PNG_COLOR_TYPE_RGBA && data[28] == PNG_INTERLACE_NONE)
    {
        const std::size_t w = HeaderNumber(data + 16);
        const std::size_t h = HeaderNumber(data + 20);
        rgba.resize(keepPixels ? w * h * 4 : w * 4);
        const bool decoded = DecodeRgba8(data, size, rgba.data(), keepPixels ? w * 4 : 0, w, h, error);
        if (!keepPixels)
        {
            std::vector<std::uint8_t>().swap(rgba);
        }
        if (!decoded)
        {
            return false;
        }
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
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
    if (!keepPixels)
    {
        std::vector<std::uint8_t>().swap(rgba);
    }
    return true;
}

} // namespace pf::host
