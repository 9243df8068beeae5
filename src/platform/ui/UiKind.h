#pragma once

#include <cstdint>

namespace pf
{

// The UI's own component classes, marked in their constructors (Component::kindTag) so that the layout
// pass tells them apart without a cast.
enum UiKind : std::uint8_t
{
    kUiNone = 0,
    kUiRectTransform,
    kUiCanvas,
    kUiImage,
    kUiText,
    kUiButton,
    kUiPanel,
};

} // namespace pf
