/*
 * Finds the animator in the current level's scenery and returns tagged objects to the pool, with
 * no state kept between calls.
 */
#include "stages/base/BaseStage.h"

#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Scene.h"

namespace game
{

pf::Animator* StageBackground()
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr || gc->level < 1 || gc->level > static_cast<int>(gc->State.size()))
    {
        return nullptr;
    }
    // Levels count from 1, so level 3 reads State[2].
    pf::GameObject* o = gc->State[static_cast<std::size_t>(gc->level - 1)];
    // Looks at most four generations down, and the root's own animator is not considered.
    for (int depth = 0; depth < 4 && o != nullptr && !o->children().empty(); ++depth)
    {
        o = o->children().front();
        if (auto* ani = o->GetComponent<pf::Animator>())
        {
            return ani;
        }
    }
    return nullptr;
}

void RecycleAllWithTag(pf::Scene& scene, pf::ObjectPool& pool, const char* tag,
                       std::vector<pf::GameObject*>& found)
{
    scene.FindAllWithTag(tag, found);
    for (pf::GameObject* o : found)
    {
        // Inactive objects are skipped, as they are not in play.
        if (o->activeInHierarchy())
        {
            pool.Recycle(o);
        }
    }
}

} // namespace game
