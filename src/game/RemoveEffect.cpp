/*
 * Registers EndEffect under its name, and that operation recycles the object it sits on.
 */
#include "game/RemoveEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"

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
