#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/PixelFont.h"
#include "platform/ui/UiKind.h"

#include <string>
#include <string_view>

namespace pf
{

class DrawTarget;

// A line (or lines, split at '\n') of the pixel font on the UI canvas, aligned in its rectangle.
// A text can show only its first characters: the typewriter tween reveals a title that way.
class UiText : public Component
{
public:
    UiText() { m_kindTag = kUiText; }
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    int scale = 1;                   // 1, or 2 for titles
    const PixelFont* font = nullptr; // nullptr: the UI's default font
    bool raycastTarget = false;

    const std::string& text() const { return m_text; }
    // Sets the string and shows all of it.
    void SetText(std::string_view text);
    void SetNumber(long long value);

    // How many characters show, from the start (line breaks do not count); negative shows all.
    void SetVisibleCharacters(int count) { m_visible = count; }
    int visibleCharacters() const { return m_visible; }
    int characterCount() const;

    // Size of the whole string in canvas pixels with the given font.
    Vec2 Measure(const PixelFont& withFont) const { return withFont.Measure(m_text, scale); }

    // Draws into a rectangle in draw-target pixels (top-left origin).
    void Draw(DrawTarget& target, const PixelFont& withFont, float x, float y, float w, float h) const;

private:
    std::string m_text;
    int m_visible = -1;
};

} // namespace pf
