#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sg
{

struct Colour
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};

// The colours a sheet may use, one character each; '.' is always transparent.
struct Palette
{
    std::array<int, 128> indexOf{}; // character -> colour index, -1 when unknown
    std::vector<Colour> colours;
    std::vector<std::string> names;

    Palette() { indexOf.fill(-1); }
    // Adds or replaces the colour of a character.
    void Set(char key, Colour colour, const std::string& name);
    int Find(char key) const { return key > 0 ? indexOf[static_cast<unsigned char>(key)] : -1; }
};

// A picture of palette indices (-1 transparent) with its name and pivot.
struct Frame
{
    std::string name;
    int w = 0;
    int h = 0;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    bool exported = true; // parts are only drawn into other frames
    int line = 0;
    std::vector<int16_t> pixels;

    int16_t At(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? -1 : pixels[y * w + x]; }
    void Put(int x, int y, int16_t c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
        {
            pixels[y * w + x] = c;
        }
    }
};

struct ClipEvent
{
    float time = 0.0f;
    std::string operation;
};

struct Clip
{
    std::string name;
    std::vector<std::string> frames;
    float fps = 10.0f;
    bool loop = true;
    std::vector<ClipEvent> events;
    int line = 0;
};

// One parsed source: its frames in source order, its clips, and whether it is a tileset.
struct Sheet
{
    std::string name; // the file name without .txt, also the output names
    Palette palette;
    std::vector<Frame> frames;
    std::vector<Clip> clips;
    int tilesetColumns = 0; // > 0: frames are 27x27 tiles laid out in a grid
    int tileSize = 27;
};

// Reads "c #rrggbb name" lines. Returns an empty string or "file:line: message".
std::string LoadPalette(const std::string& path, Palette& out);
// Parses and draws a sheet. Returns an empty string or "file:line: message".
std::string ParseSheet(const std::string& path, const std::string& text, const Palette& shared, Sheet& out);

} // namespace sg
