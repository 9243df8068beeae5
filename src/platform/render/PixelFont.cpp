/*
 * Holds a table of glyph sprites indexed by character code and lays text out with them in fixed
 * cells. Loading fills the table from a sheet; drawing looks each byte up through Glyph, which
 * supplies the fallbacks. Measure and Draw split text at newlines in the same way and share
 * LineWidth and LineCount, so a measured size matches what is drawn at the same scale of 1 or
 * more.
 */
#include "platform/render/PixelFont.h"

#include "platform/render/DrawTarget.h"
#include "platform/render/SpriteAtlas.h"

#include <cmath>

namespace pf
{

void PixelFont::SetGlyph(int code, const Sprite* sprite)
{
    if (code < 0 || code >= kGlyphCount)
    {
        return;
    }
    // Only the pointer is kept, so the sprite must outlive its use by this font.
    m_glyphs[static_cast<std::size_t>(code)] = sprite;
}

const Sprite* PixelFont::Glyph(int code) const
{
    if (code == ' ')
    {
        return nullptr;
    }
    if (code < 0 || code >= kGlyphCount)
    {
        code = '?';
    }
    if (const Sprite* s = m_glyphs[static_cast<std::size_t>(code)])
    {
        return s;
    }
    if (code >= 'a' && code <= 'z')
    {
        if (const Sprite* s = m_glyphs[static_cast<std::size_t>(code - 'a' + 'A')])
        {
            return s;
        }
    }
    return m_glyphs['?'];
}

int PixelFont::LoadGlyphs(const SpriteAtlas& atlas)
{
    return LoadGlyphs([&atlas](std::string_view frame) { return atlas.FindSprite(frame); });
}

bool PixelFont::Load(Assets& assets, std::string& error)
{
    const SpriteAtlas* sheet = assets.LoadSheet("font", error);
    if (sheet == nullptr)
    {
        return false;
    }
    if (LoadGlyphs(*sheet) == 0)
    {
        error = assets.Shown(sheet->path()) + ": no glyphs named char_<code>";
        return false;
    }
    return true;
}

int PixelFont::glyphCount() const
{
    int n = 0;
    for (const Sprite* s : m_glyphs)
    {
        n += s != nullptr ? 1 : 0;
    }
    return n;
}

int PixelFont::LineWidth(std::string_view line, int scale) const
{
    // Counts bytes, and includes the spacing after the last character: three characters at scale 2
    // give 3 * 6 * 2 = 36 with the default advance.
    return static_cast<int>(line.size()) * advance * scale;
}

int PixelFont::LineCount(std::string_view text) const
{
    // Starts at one, so empty text is one line and a trailing newline adds an empty line.
    int lines = 1;
    for (char c : text)
    {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

Vec2 PixelFont::Measure(std::string_view text, int scale) const
{
    int widest = 0;
    std::size_t start = 0;
    while (true)
    {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        int w = LineWidth(line, scale);
        widest = w > widest ? w : widest;
        if (end == std::string_view::npos)
        {
            break;
        }
        start = end + 1;
    }
    int lines = LineCount(text);
    // The last line adds only its cell height, not a full line step: two lines at 1x give 9 + 8 =
    // 17 with the defaults.
    int h = ((lines - 1) * lineHeight + cellHeight) * scale;
    return {static_cast<float>(widest), static_cast<float>(h)};
}

void PixelFont::Draw(DrawTarget& target, std::string_view text, float boxX, float boxY, float boxW,
                     float boxH, TextAlign align, TextVerticalAlign verticalAlign, Color color, int scale,
                     int visibleCharacters) const
{
    if (text.empty() || visibleCharacters == 0)
    {
        return;
    }
    scale = scale < 1 ? 1 : scale;
    int lines = LineCount(text);
    float blockH = static_cast<float>(((lines - 1) * lineHeight + cellHeight) * scale);
    float y = boxY;
    if (verticalAlign == TextVerticalAlign::Middle)
    {
        y = boxY + (boxH - blockH) * 0.5f;
    }
    else if (verticalAlign == TextVerticalAlign::Bottom)
    {
        y = boxY + boxH - blockH;
    }
    // Centring can leave half a pixel, so the start is rounded to a whole canvas pixel, halves
    // upward: 10.5 becomes 11.
    y = std::floor(y + 0.5f);

    int shown = 0;
    std::size_t start = 0;
    while (true)
    {
        std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        float w = static_cast<float>(LineWidth(line, scale));
        float x = boxX;
        if (align == TextAlign::Center)
        {
            x = boxX + (boxW - w) * 0.5f;
        }
        else if (align == TextAlign::Right)
        {
            x = boxX + boxW - w;
        }
        x = std::floor(x + 0.5f);
        for (char c : line)
        {
            // Spaces use up the visible count but newlines do not. Returning here ends the whole
            // text, not just this line.
            if (visibleCharacters >= 0 && shown >= visibleCharacters)
            {
                return;
            }
            shown += 1;
            // Bytes above 127 fall outside the table and take the '?' glyph, so a multi-byte UTF-8
            // character occupies one cell per byte. A missing glyph still advances x below.
            if (const Sprite* g = Glyph(static_cast<unsigned char>(c)))
            {
                // The glyph frame is the character's cell: its top-left goes at the cell's top-left.
                float s = static_cast<float>(scale);
                // DrawSprite places the pivot at the given point, so adding the scaled pivot puts
                // the frame's corner at (x, y).
                target.DrawSprite(*g, x + g->pivotX * s, y + g->pivotY * s, false, color, s);
            }
            x += static_cast<float>(advance * scale);
        }
        if (end == std::string_view::npos)
        {
            break;
        }
        start = end + 1;
        y += static_cast<float>(lineHeight * scale);
    }
}

} // namespace pf
