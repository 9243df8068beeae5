/*
 * Tracks active drawables in an unordered array; each stores its own index, so adding and removing
 * need no search.
 */
#include "platform/render/DrawList.h"

#include "platform/core/World.h"

namespace pf
{

void Drawable::OnEnable()
{
    world().drawList().Add(this);
}
void Drawable::OnDisable()
{
    world().drawList().Remove(this);
}

void DrawList::Add(Drawable* d)
{
    if (d->m_drawIndex >= 0)
    {
        return;
    }
    d->m_drawIndex = static_cast<int>(m_items.size());
    m_items.push_back(d);
}

void DrawList::Remove(Drawable* d)
{
    if (d->m_drawIndex < 0)
    {
        return;
    }
    auto i = static_cast<std::size_t>(d->m_drawIndex);
    // The last item fills the gap; d's index is reset afterwards because d may be that item.
    m_items[i] = m_items.back();
    m_items[i]->m_drawIndex = static_cast<int>(i);
    m_items.pop_back();
    d->m_drawIndex = -1;
}

} // namespace pf
