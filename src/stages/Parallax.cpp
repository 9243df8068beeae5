/*
 * Shifts a layer sideways by a share of the camera's x, measured from its home position.
 */
#include "stages/Parallax.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/World.h"

namespace game
{

void Parallax::OnEnable()
{
    // Home is taken once: with home 2, factor 0.5 and the camera at 10 the layer stands at 7, and
    // taking 7 as home would shift it again.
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
    const pf::Camera* cam = world().mainCamera();
    const float x = cam != nullptr ? cam->position().x : 0.0f;
    transform().SetLocalPosition({m_home.x + x * factor, m_home.y});
}

void Parallax::Register(pf::Registry& registry)
{
    registry.Class<Parallax>("Parallax").Field("factor", &Parallax::factor);
}

} // namespace game
