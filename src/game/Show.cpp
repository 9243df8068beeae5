/*
 * Forwards the switch to the object, with null as a silent no-op.
 */
#include "game/Show.h"

#include "platform/core/GameObject.h"

namespace game
{

void Show(pf::GameObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

} // namespace game
