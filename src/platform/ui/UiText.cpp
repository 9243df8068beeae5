/*
 * Stores a text and hands it to the given font for drawing; setting a new text cancels any partial
 * reveal.
 */
#include "platform/ui/UiText.h"

#include <charconv>

namespace pf
{

void UiText::SetText(std::string_view text)
{
    m_text.assign(text.data(), text.size());
    m_visible = -1;
}

void UiText::SetNumber(long long value)
{
    char buffer[24];
    // The longest long long takes 20 characters with its sign. to_chars writes no terminator, so
    // the length comes from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    SetText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

int UiText::characterCount() const
{
    int n = 0;
    for (char c : m_text)
    {
        n += c != '\n' ? 1 : 0;
    }
    return n;
}

void UiText::Draw(DrawTarget& target, const PixelFont& withFont, float x, float y, float w, float h) const
{
    withFont.Draw(target, m_text, x, y, w, h, align, verticalAlign, color, scale, m_visible);
}

} // namespace pf
