#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace pf
{

// A component the renderer draws (sprites, tile layers): it is in the world's draw list while active.
class Drawable : public Component
{
public:
    Drawable() { m_families |= kFamilyDrawable; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawList;
    int m_drawIndex = -1; // in the draw list, -1 when not listed
};

// The active drawables of a world, in no particular order: the renderer walks these instead of every
// object of the scene, and sorts them itself.
class DrawList
{
public:
    void Add(Drawable* d);
    void Remove(Drawable* d);
    // Sizes the list for that many drawables active at once.
    void Reserve(std::size_t drawables) { m_items.reserve(drawables); }
    const std::vector<Drawable*>& items() const { return m_items; }

private:
    std::vector<Drawable*> m_items;
};

} // namespace pf
