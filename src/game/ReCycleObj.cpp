#include "game/ReCycleObj.h"

#include "platform/GameObject.h"
#include "platform/ObjectPool.h"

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
