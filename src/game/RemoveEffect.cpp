#include "game/RemoveEffect.h"

#include "platform/GameObject.h"
#include "platform/ObjectPool.h"

namespace game
{

RemoveEffect::RemoveEffect()
{
    RegisterOperation("EndEffect", &RemoveEffect::EndEffect);
}

void RemoveEffect::EndEffect()
{
    pool().Recycle(gameObject());
}

} // namespace game
