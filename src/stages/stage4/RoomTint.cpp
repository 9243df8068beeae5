/*
 * Paints the stage background in the room's colour when the room comes on, then watches Core each
 * tick and switches Decor off with it. Nothing here puts the old colour back, so it lasts until
 * something else sets it.
 */
#include "stages/stage4/RoomTint.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "stages/base/BaseStage.h"

namespace game
{

void RoomTint::OnEnable()
{
    pf::Animator* background = StageBackground();
    if (auto* look =
            background != nullptr ? background->gameObject()->GetComponent<pf::SpriteRenderer>() : nullptr)
    {
        look->color = color;
    }
    if (Decor != nullptr)
    {
        Decor->SetActive(true);
    }
}

void RoomTint::OnTick()
{
    // Decor's own flag keeps this to one switch-off; with Core unset the details stay.
    if (Decor != nullptr && Core != nullptr && Decor->activeSelf() && !Core->activeSelf())
    {
        Decor->SetActive(false);
    }
}

void RoomTint::Register(pf::Registry& registry)
{
    registry.Class<RoomTint>("RoomTint")
        .Field("color", &RoomTint::color)
        .Field("Decor", &RoomTint::Decor)
        .Field("Core", &RoomTint::Core);
}

} // namespace game
