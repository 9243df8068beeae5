/*
 * Filters contacts before the base enemy rule sees them, judging the player's stance at the moment
 * of impact, not when the shot was fired.
 */
#include "stages/stage4/MatTronDuoi.h"

#include "platform/content/Registry.h"
#include "player/IPlayerController.h"

namespace game
{

void MatTronDuoi::OnTriggerEnter(pf::Collider& other)
{
    const IPlayerController* player = IPlayerController::Instance;
    // With no player a low target ignores the contact.
    if (cuathap && (player == nullptr || !player->_isDown))
    {
        return; // the bullet passes over it
    }
    IEnemyBasic::OnTriggerEnter(other);
}

void MatTronDuoi::Register(pf::Registry& registry)
{
    RegisterEnemy<MatTronDuoi>(registry, "MatTronDuoi").Field("cuathap", &MatTronDuoi::cuathap);
}

} // namespace game
