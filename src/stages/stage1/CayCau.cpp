/*
 * Collapses a bridge segment by segment once the player touches it. OnTriggerEnter sets isActive
 * and starts XuLyCau, which hides each entry of Listchild in turn with a sound, a shake and three
 * blasts, then switches the bridge itself off. OnEnable resets both the flag and the segments for
 * another collapse.
 */
#include "stages/stage1/CayCau.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "game/ScreenShake.h"
#include "game/Tags.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Collider.h"

namespace game
{

namespace
{

void Explode(pf::ObjectPool& pool, pf::Vec2 at)
{
    if (IGameController::Instance != nullptr && IGameController::Instance->EffectNoCau != nullptr)
    {
        pool.Spawn(IGameController::Instance->EffectNoCau, at);
    }
}

} // namespace

void CayCau::OnEnable()
{
    isActive = false;
    for (pf::GameObject* segment : Listchild)
    {
        if (segment != nullptr)
        {
            segment->SetActive(true);
        }
    }
}

void CayCau::OnTriggerEnter(pf::Collider& other)
{
    if (isActive || !other.gameObject()->CompareTag(tags::Player))
    {
        return;
    }
    // Set before the routine starts, so touching the bridge again does not begin a second
    // collapse.
    isActive = true;
    StartRoutine(XuLyCau());
}

pf::Routine CayCau::XuLyCau()
{
    for (std::size_t i = 0; i < Listchild.size(); ++i)
    {
        // Each segment takes 0.5 + 0.05 + 0.05 = 0.6 seconds, so three of them vanish at 0.5, 1.1
        // and 1.7.
        co_await pf::Wait(0.5f);
        pf::GameObject* segment = Listchild[i];
        // An empty entry keeps its turn and blasts at the bridge's own position.
        pf::Vec2 p = segment != nullptr ? segment->transform().position() : transform().position();
        if (segment != nullptr)
        {
            segment->SetActive(false);
        }
        SoundManagerController::Play(&SoundManagerController::EnemyDie);
        ScreenShake::Start(ScreenShake::kBlast);
        Explode(pool(), p + pf::Vec2{-0.5f, -0.5f});
        co_await pf::Wait(0.05f);
        Explode(pool(), p + pf::Vec2{0.0f, -1.0f});
        co_await pf::Wait(0.05f);
        Explode(pool(), p + pf::Vec2{0.5f, -0.5f});
    }
    gameObject()->SetActive(false);
}

void CayCau::Register(pf::Registry& registry)
{
    registry.Class<CayCau>("CayCau").Field("Listchild", &CayCau::Listchild);
}

} // namespace game
