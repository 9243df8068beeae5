/*
 * Mirrors the world's watching state onto the bar on each tick, touching the object and its labels
 * only when something has changed.
 */
#include "game/WatchBar.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"

namespace game
{

void WatchBar::OnTick()
{
    const pf::World::Watching& w = world().watching();
    if (Bar != nullptr && Bar->activeSelf() != w.on)
    {
        Bar->SetActive(w.on);
    }
    // Packs speed and pause into one number to compare: speed 2 paused is 10, speed 2 running is
    // 2. While the bar is off m_shown is left alone.
    const int state = w.speed + (w.paused ? 8 : 0);
    if (!w.on || state == m_shown)
    {
        return;
    }
    m_shown = state;
    if (TxtPause != nullptr)
    {
        TxtPause->SetText(w.paused ? "PLAY  (SPACE)" : "PAUSE  (SPACE)");
    }
    if (TxtSpeed != nullptr)
    {
        TxtSpeed->SetText(w.speed == 1 ? "1X  (F)" : w.speed == 2 ? "2X  (F)" : "4X  (F)");
    }
}

void WatchBar::Register(pf::Registry& registry)
{
    registry.Class<WatchBar>("WatchBar")
        .Field("Bar", &WatchBar::Bar)
        .Field("TxtPause", &WatchBar::TxtPause)
        .Field("TxtSpeed", &WatchBar::TxtSpeed);
}

} // namespace game
