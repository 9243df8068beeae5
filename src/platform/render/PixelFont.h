#pragma once

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

#include <array>
#include <string>
#include <string_view>

namespace pf
{

class Assets;
class DrawTarget;
class SpriteAtlas;

enum class TextAlign : std::uint8_t
{
    Left,
    Center,
    Right
};

enum class TextVerticalAlign : std::uint8_t
{
    Top,
    Middle,
    Bottom
};

// The game's own pixel font: one sprite per character, laid out in fixed cells, drawn at 1x or 2x.
class PixelFont
{
public:
    static constexpr int kGlyphCount = 128;

    int advance = 6;    // pixels from one character to the next, at 1x
    int lineHeight = 9; // pixels from one line to the next, at 1x
    int cellHeight = 8; // height of one line of glyphs, at 1x

    void SetGlyph(int code, const Sprite* sprite);
    // The glyph of a character; lower case falls back to capitals, unknown characters to '?'.
    // nullptr for a blank (space) or when the font has neither.
    const Sprite* Glyph(int code) const;
    int glyphCount() const;

    // Takes the frames named "char_<code>" for every printable character from a sheet lookup
    // (anything callable as const Sprite*(std::string_view frameName)); returns how many it found.
    template <class Lookup> int LoadGlyphs(Lookup&& findFrame)
    {
        int found = 0;
        std::string name;
        for (int code = 32; code < kGlyphCount; ++code)
        {
            name = "char_" + std::to_string(code);
            const Sprite* s = findFrame(std::string_view(name));
            if (s != nullptr)
            {
                SetGlyph(code, s);
                found += 1;
            }
        }
        return found;
    }

    // The glyphs of a loaded font sheet (assets/font/font.json).
    int LoadGlyphs(const SpriteAtlas& atlas);
    // The game's font: the "font" sheet of the assets and its glyphs. False with one line when the sheet
    // cannot be read or has no glyph.
    bool Load(Assets& assets, std::string& error);

    // Width of the widest line and height of all lines, in canvas pixels at the given scale.
    int LineWidth(std::string_view line, int scale = 1) const;
    Vec2 Measure(std::string_view text, int scale = 1) const;
    int LineCount(std::string_view text) const;

    // Draws text in a box (canvas pixels, top-left origin, as the draw target counts them), aligned
    // inside it, showing only the first visibleCharacters characters (all when negative). The layout
    // is the full text's, so a text that types itself out does not shift while it grows.
    void Draw(DrawTarget& target, std::string_view text, float boxX, float boxY, float boxW, float boxH,
              TextAlign align, TextVerticalAlign verticalAlign, Color color, int scale = 1,
              int visibleCharacters = -1) const;

private:
    std::array<const Sprite*, kGlyphCount> m_glyphs{};
};

} // namespace pf
