/*
 * Passes the joystick's events on to the soldier. Both operations look the player up when they run
 * and do nothing if it is missing or inactive.
 */
#include "player/JoytickListener.h"

#include "platform/content/Registry.h"
#include "player/IPlayerController.h"
#include "player/JoytickControl.h"

namespace game
{

JoytickListener::JoytickListener()
{
    // The names are what an event's stored references can call, so renaming one here must be
    // matched there.
    RegisterOperation("JoytickMove", &JoytickListener::JoytickMove);
    RegisterOperation("EndMove", &JoytickListener::EndMove);
}

IPlayerController* JoytickListener::player() const
{
    // Resolved on each call, so a change of Instance is picked up when no player is assigned.
    return Player != nullptr ? Player : IPlayerController::Instance;
}

void JoytickListener::JoytickMove()
{
    IPlayerController* p = player();
    if (p == nullptr || Joytick == nullptr || !p->isActiveAndEnabled())
    {
        return;
    }
    p->JoytickMove(Joytick->GetAngle());
}

void JoytickListener::EndMove()
{
    IPlayerController* p = player();
    if (p == nullptr || !p->isActiveAndEnabled())
    {
        return;
    }
    p->EndMove();
}

void JoytickListener::Register(pf::Registry& registry)
{
    registry.Class<JoytickListener>("JoytickListener")
        .Field("Joytick", &JoytickListener::Joytick)
        .Field("Player", &JoytickListener::Player);
}

} // namespace game
