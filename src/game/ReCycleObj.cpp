/*
 * On each activation starts a routine that waits kLifetime and then recycles its own object.
 */
#include "game/ReCycleObj.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"

namespace game
{

void ReCycleObj::OnEnable()
{
    StartRoutine("RecycleObj", RecycleObj());
}

pf::Routine ReCycleObj::RecycleObj()
{
    co_await pf::Wait(kLifetime);
    pool().Recycle(gameObject());
}

} // namespace game
