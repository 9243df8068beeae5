/*
 * Places a backdrop at its home position plus a fraction of the camera's position, worked out
 * afresh each tick so that no error adds up.
 */
#include "game/Parallax.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace game
{

void Parallax::OnEnable()
{
    // Read once: on a later enabling the layer has already been shifted, and taking that place as
    // home would add the shift twice.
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
    const float y = cam != nullptr && followY ? cam->position().y : 0.0f;
    transform().SetLocalPosition({m_home.x + x * factor, m_home.y + y * factor});
}

void Parallax::Register(pf::Registry& registry)
{
    registry.Class<Parallax>("Parallax")
        .Field("factor", &Parallax::factor)
        .Field("followY", &Parallax::followY);
}

} // namespace game
