// The UI canvas's keyboard and gamepad focus.
#include "platform/ui/Ui.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace pf
{

void UiSystem::SetFocus(UiButton* button)
{
    m_focused = Handle<UiButton>(button);
}

void UiSystem::UpdateFocus(Input& input)
{
    EnsureLayout();
    FocusOnLayout(input);
}

int UiSystem::Neighbour(int from, int dx, int dy) const
{
    // The nearest button whose middle lies that way (beyond half the smaller of the two sizes), in line
    // with this one or within 45 degrees of the direction, those in line first, counting a step across
    // twice as far as a step along; none keeps the focus where it is.
    const UiRect& a = m_panelButtons[static_cast<std::size_t>(from)].rect;
    const Vec2 ca = a.center();
    int best = from;
    float bestScore = 0.0f;
    bool bestInLine = false;
    for (std::size_t i = 0; i < m_panelButtons.size(); ++i)
    {
        if (static_cast<int>(i) == from)
        {
            continue;
        }
        const UiRect& r = m_panelButtons[i].rect;
        const Vec2 c = r.center();
        const float along =
            dx != 0 ? (c.x - ca.x) * static_cast<float>(dx) : (c.y - ca.y) * static_cast<float>(dy);
        const float across = dx != 0 ? std::fabs(c.y - ca.y) : std::fabs(c.x - ca.x);
        const float half = dx != 0 ? std::min(a.w, r.w) * 0.5f : std::min(a.h, r.h) * 0.5f;
        // In line (their spans across the direction overlap), or aslant within 45 degrees.
        const bool inLine = dx != 0 ? r.y < a.yMax() && a.y < r.yMax() : r.x < a.xMax() && a.x < r.xMax();
        if (along <= half || (!inLine && across > along))
        {
            continue;
        }
        const float score = along + 2.0f * across;
        if (best == from || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore))
        {
            best = static_cast<int>(i);
            bestScore = score;
            bestInLine = inLine;
        }
    }
    return best;
}

void UiSystem::FocusOnLayout(Input& input)
{
    UiPanel* panel = m_topPanel;
    if (panel == nullptr)
    {
        m_focusPanel = Handle<UiPanel>();
        m_focused = Handle<UiButton>();
        return;
    }

    // The panel's buttons in reading order: rows from the top, left to right within a row.
    m_panelButtons.clear();
    for (const FocusEntry& f : m_focusables)
    {
        if (f.panel == panel)
        {
            m_panelButtons.push_back(f);
        }
    }
    auto above = [](const FocusEntry& a, const FocusEntry& b)
    {
        float ay = a.rect.center().y;
        float by = b.rect.center().y;
        return ay > by || (ay == by && a.rect.x < b.rect.x);
    };
    for (std::size_t i = 1; i < m_panelButtons.size(); ++i)
    {
        for (std::size_t j = i; j > 0 && above(m_panelButtons[j], m_panelButtons[j - 1]); --j)
        {
            std::swap(m_panelButtons[j], m_panelButtons[j - 1]);
        }
    }
    for (std::size_t start = 0; start < m_panelButtons.size();)
    {
        // Buttons whose centres lie within half a height of the row's first one share its row.
        std::size_t end = start + 1;
        float rowY = m_panelButtons[start].rect.center().y;
        while (end < m_panelButtons.size())
        {
            const UiRect& r = m_panelButtons[end].rect;
            float half = std::min(r.h, m_panelButtons[start].rect.h) * 0.5f;
            if (rowY - r.center().y > half)
            {
                break;
            }
            ++end;
        }
        for (std::size_t i = start + 1; i < end; ++i)
        {
            for (std::size_t j = i; j > start && m_panelButtons[j].rect.x < m_panelButtons[j - 1].rect.x; --j)
            {
                std::swap(m_panelButtons[j], m_panelButtons[j - 1]);
            }
        }
        start = end;
    }

    int count = static_cast<int>(m_panelButtons.size());
    int index = -1;
    int mainIndex = -1;
    for (int i = 0; i < count; ++i)
    {
        const UiButton* b = m_panelButtons[static_cast<std::size_t>(i)].button;
        if (b == m_focused.Get())
        {
            index = i;
        }
        if (b->mainButton && mainIndex < 0)
        {
            mainIndex = i;
        }
    }
    if (mainIndex < 0 && count > 0)
    {
        mainIndex = 0;
    }
    bool opened = panel != m_focusPanel.Get() || panel->openCount() != m_focusPanelOpenCount;
    if (opened || index < 0)
    {
        m_focusPanel = Handle<UiPanel>(panel);
        m_focusPanelOpenCount = panel->openCount();
        index = mainIndex;
    }

    if (panel->holdKeys)
    {
        m_focused = index >= 0 ? Handle<UiButton>(m_panelButtons[static_cast<std::size_t>(index)].button)
                               : Handle<UiButton>();
        return;
    }
    bool down = input.GetKeyDown(Key::Down) || input.GetPadButtonDown(PadButton::DpadDown);
    bool up = input.GetKeyDown(Key::Up) || input.GetPadButtonDown(PadButton::DpadUp);
    bool right = input.GetKeyDown(Key::Right) || input.GetPadButtonDown(PadButton::DpadRight);
    bool left = input.GetKeyDown(Key::Left) || input.GetPadButtonDown(PadButton::DpadLeft);
    if (index >= 0 && (left != right))
    {
        // A slider takes Left and Right for its value.
        UiButton* current = m_panelButtons[static_cast<std::size_t>(index)].button;
        if (current->Nudge(right ? 1 : -1))
        {
            left = right = false;
            m_layoutDirty = true;
        }
    }
    if (count > 0 && (up || down || left || right))
    {
        if (index < 0)
        {
            index = mainIndex;
        }
        else
        {
            // One direction a step; two pressed together cancel out.
            const int dx = (right ? 1 : 0) - (left ? 1 : 0);
            const int dy = (up ? 1 : 0) - (down ? 1 : 0);
            if (dy != 0)
            {
                index = Neighbour(index, 0, dy);
            }
            else if (dx != 0)
            {
                index = Neighbour(index, dx, 0);
            }
        }
    }
    m_focused = index >= 0 ? Handle<UiButton>(m_panelButtons[static_cast<std::size_t>(index)].button)
                           : Handle<UiButton>();

    if (UiButton* b = m_focused.Get())
    {
        if (input.GetKeyDown(Key::Return) || input.GetPadButtonDown(PadButton::A))
        {
            b->Press();
            m_layoutDirty = true;
        }
    }
}

} // namespace pf
