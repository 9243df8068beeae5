/*
 * Turns a sheet of palette-indexed frames into an RGBA image, its PNG encoding and a JSON index. A
 * positive tileset column count selects a fixed grid and a Tiled tileset; otherwise frames are
 * packed in rows and described by an atlas with clips. The pixel copy and the index both work from
 * one list of placements, which keeps them in agreement. Placements point into the sheet's frames,
 * so the sheet must stay alive and unchanged while they are used. Separately, a finished image can
 * be enlarged over a checkerboard for viewing.
 */
#include "Output.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace sg
{

namespace
{

const int kPadding = 1;         // transparent pixels between atlas frames
const int kMinAtlasWidth = 256; // atlas rows are this wide, or as wide as the widest frame

// Whole values are written without a fraction, so 12.0 gives 12; others use the stream's default
// six significant digits, so 0.5 gives 0.5.
std::string Number(float value)
{
    if (std::floor(value) == value)
    {
        return std::to_string(static_cast<long long>(value));
    }
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"' || c == '\\')
        {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// Fills rows from left to right and starts a new one when a frame would cross the right edge. At
// width 256, frames of 100x40, 100x30 and 100x20 go to x 0 and 101 in the first row; the third
// would end at 302, so it goes to (0, 41) and the height becomes 61.
std::vector<Placement> PackRows(const Sheet& sheet, int& width, int& height)
{
    std::vector<const Frame*> frames;
    int widest = 0;
    for (const Frame& frame : sheet.frames)
    {
        if (frame.exported)
        {
            frames.push_back(&frame);
            widest = std::max(widest, frame.w);
        }
    }
    // Tallest first keeps rows tight; the stable sort keeps source order among equals, so layout is fixed.
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Frame* a, const Frame* b) { return a->h > b->h; });
    // Never narrower than the widest frame, so a frame placed at the start of a row fits.
    width = std::max(kMinAtlasWidth, widest);
    std::vector<Placement> placed;
    int x = 0, y = 0, rowHeight = 0;
    for (const Frame* frame : frames)
    {
        if (x > 0 && x + frame->w > width)
        {
            x = 0;
            y += rowHeight + kPadding;
            rowHeight = 0;
        }
        placed.push_back({frame, x, y});
        x += frame->w + kPadding;
        rowHeight = std::max(rowHeight, frame->h);
    }
    // A sheet with no exported frames still gets an image one pixel high rather than an empty one.
    height = std::max(1, y + rowHeight);
    // Frames are listed in source order in the index.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placement& a, const Placement& b) { return a.frame->line < b.frame->line; });
    return placed;
}

// Places exported frames cell by cell, row after row. With 8 columns of 16 pixels, frame 10 lands
// in column 2 of row 1, at (32, 16). The column count must be positive, since it is used as a
// divisor.
std::vector<Placement> PackGrid(const Sheet& sheet, int& width, int& height)
{
    std::vector<Placement> placed;
    int index = 0;
    for (const Frame& frame : sheet.frames)
    {
        if (!frame.exported)
        {
            continue;
        }
        placed.push_back({&frame, (index % sheet.tilesetColumns) * sheet.tileSize,
                          (index / sheet.tilesetColumns) * sheet.tileSize});
        // Advances for exported frames only, so the grid has no gaps and a frame's position in the
        // list equals its tile id.
        ++index;
    }
    // Rounds up to whole rows: 10 tiles in 8 columns give 17 / 8 = 2. An empty sheet keeps one
    // row.
    int rows = std::max(1, (index + sheet.tilesetColumns - 1) / sheet.tilesetColumns);
    width = sheet.tilesetColumns * sheet.tileSize;
    height = rows * sheet.tileSize;
    return placed;
}

std::string AtlasJson(const Sheet& sheet, const std::vector<Placement>& placed)
{
    std::ostringstream out;
    out << "{\"image\": " << Quote(sheet.name + ".png") << ", \"ppu\": 27,\n \"frames\": {";
    for (size_t i = 0; i < placed.size(); ++i)
    {
        const Frame& f = *placed[i].frame;
        out << (i ? ",\n" : "\n") << "  " << Quote(f.name) << ": {\"x\": " << placed[i].x
            << ", \"y\": " << placed[i].y << ", \"w\": " << f.w << ", \"h\": " << f.h
            << ", \"pivotX\": " << Number(f.pivotX) << ", \"pivotY\": " << Number(f.pivotY) << "}";
    }
    out << "\n },\n \"clips\": {";
    for (size_t i = 0; i < sheet.clips.size(); ++i)
    {
        const Clip& clip = sheet.clips[i];
        out << (i ? ",\n" : "\n") << "  " << Quote(clip.name) << ": {\"frames\": [";
        for (size_t k = 0; k < clip.frames.size(); ++k)
        {
            // Clips refer to frames by name, so they do not depend on where packing put them.
            out << (k ? ", " : "") << Quote(clip.frames[k]);
        }
        out << "], \"fps\": " << Number(clip.fps) << ", \"loop\": " << (clip.loop ? "true" : "false")
            << ", \"events\": [";
        for (size_t k = 0; k < clip.events.size(); ++k)
        {
            out << (k ? ", " : "") << "{\"time\": " << Number(clip.events[k].time)
                << ", \"operation\": " << Quote(clip.events[k].operation) << "}";
        }
        out << "]}";
    }
    out << "\n }\n}\n";
    return out.str();
}

// A Tiled 1.8 tileset; each tile carries its source name as the string property "name".
std::string TilesetJson(const Sheet& sheet, const std::vector<Placement>& placed, int width, int height)
{
    std::ostringstream out;
    out << "{ \"columns\": " << sheet.tilesetColumns << ",\n  \"image\": " << Quote(sheet.name + ".png")
        << ",\n  \"imageheight\": " << height << ",\n  \"imagewidth\": " << width
        << ",\n  \"margin\": 0,\n  \"name\": " << Quote(sheet.name)
        << ",\n  \"spacing\": 0,\n  \"tilecount\": " << placed.size()
        << ",\n  \"tiledversion\": \"1.8.2\",\n  \"tileheight\": " << sheet.tileSize << ",\n  \"tiles\": [";
    // A tile's id is its index in the placement list; -1 means that no placed tile has the name.
    auto idOf = [&](const std::string& name) -> int
    {
        for (size_t i = 0; i < placed.size(); ++i)
        {
            if (placed[i].frame->name == name)
            {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    for (size_t i = 0; i < placed.size(); ++i)
    {
        out << (i ? ",\n" : "\n") << "    {";
        // A clip in a tileset animates the tile of its first frame (a Tiled tile animation).
        for (const Clip& clip : sheet.clips)
        {
            // Needs a clip with at least one frame. If the first frame was not exported, the
            // lookup gives -1, which matches no tile, and the clip is left out.
            if (idOf(clip.frames.front()) != static_cast<int>(i))
            {
                continue;
            }
            // Tiled wants whole milliseconds; adding a half rounds to the nearest, so 15 frames a
            // second give 67 rather than 66.
            int duration = static_cast<int>(1000.0f / clip.fps + 0.5f);
            out << "\"animation\": [";
            for (size_t k = 0; k < clip.frames.size(); ++k)
            {
                out << (k ? ", " : "") << "{\"duration\": " << duration
                    << ", \"tileid\": " << idOf(clip.frames[k]) << "}";
            }
            out << "],\n     ";
            // A tile object can hold one animation, so the first clip in sheet order that starts
            // on this tile wins.
            break;
        }
        out << "\"id\": " << i << ", \"properties\": [{\"name\": \"name\", \"type\": \"string\", \"value\": "
            << Quote(placed[i].frame->name) << "}]}";
    }
    out << "\n  ],\n  \"tilewidth\": " << sheet.tileSize
        << ",\n  \"type\": \"tileset\",\n  \"version\": \"1.8\"\n}\n";
    return out.str();
}

} // namespace

Outputs BuildOutputs(const Sheet& sheet)
{
    Outputs out;
    int width = 0, height = 0;
    std::vector<Placement> placed =
        sheet.tilesetColumns > 0 ? PackGrid(sheet, width, height) : PackRows(sheet, width, height);
    out.image.w = width;
    out.image.h = height;
    // Zero bytes are fully transparent, so padding, unused cells and skipped pixels need no
    // writing later. The packer must have set the width and height before this.
    out.image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    for (const Placement& p : placed)
    {
        for (int y = 0; y < p.frame->h; ++y)
        {
            for (int x = 0; x < p.frame->w; ++x)
            {
                int16_t c = p.frame->pixels[y * p.frame->w + x];
                // A negative index marks a transparent pixel and must be skipped before it is used
                // to look up the palette.
                if (c < 0)
                {
                    continue;
                }
                const Colour& colour = sheet.palette.colours[c];
                uint8_t* px = &out.image.pixels[(static_cast<size_t>(p.y + y) * width + p.x + x) * 4];
                px[0] = colour.r;
                px[1] = colour.g;
                px[2] = colour.b;
                px[3] = colour.a;
            }
        }
    }
    out.png = EncodePng(out.image);
    if (sheet.tilesetColumns > 0)
    {
        out.indexName = sheet.name + ".tsj";
        out.indexText = TilesetJson(sheet, placed, width, height);
    }
    else
    {
        out.indexName = sheet.name + ".json";
        out.indexText = AtlasJson(sheet, placed);
    }
    return out;
}

// Enlarges without smoothing: at scale 3, output columns 0 to 2 all read source column 0. The
// scale must be at least 1. The checks are 8 output pixels wide whatever the scale.
Rgba Preview(const Rgba& image, int scale)
{
    Rgba out;
    out.w = image.w * scale;
    out.h = image.h * scale;
    out.pixels.resize(static_cast<size_t>(out.w) * out.h * 4);
    for (int y = 0; y < out.h; ++y)
    {
        for (int x = 0; x < out.w; ++x)
        {
            const uint8_t* src = &image.pixels[(static_cast<size_t>(y / scale) * image.w + x / scale) * 4];
            int checker = (((x / 8) + (y / 8)) & 1) ? 150 : 120;
            uint8_t* dst = &out.pixels[(static_cast<size_t>(y) * out.w + x) * 4];
            for (int k = 0; k < 3; ++k)
            {
                // Blends by alpha over the check: a value of 200 at alpha 128 over 120 gives 40840
                // / 255 = 160. Alpha 255 keeps the source and 0 shows only the check, so the
                // result can be written as opaque.
                dst[k] = static_cast<uint8_t>((src[k] * src[3] + checker * (255 - src[3])) / 255);
            }
            dst[3] = 255;
        }
    }
    return out;
}

} // namespace sg
