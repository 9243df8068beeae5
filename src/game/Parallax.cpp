#include "game/Parallax.h"

#include "game/MainView.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game
{

void Parallax::OnEnable()
{
    if (!m_placed)
    {
        m_home = transform().localPosition();
        m_placed = true;
    }
    Follow();
}

void Parallax::OnTick()
{
    Follow();
}

void Parallax::Follow()
{
    const pf::Vec2 c = MainView(world()).centre;
    transform().SetLocalPosition({m_home.x + c.x * factor, m_home.y + c.y * factorY});
}

void Parallax::Register(pf::Registry& registry)
{
    registry.Class<Parallax>("Parallax").Field("factor", &Parallax::factor).Field("factorY", &Parallax::factorY);
}

} // namespace game
