/*
 * Counts player bullets against HpEnemy and shows the loss on a separate display object, then
 * leaves consuming the bullet and dying to the base rule, which runs only with checkAn set.
 */
#include "stages/stage4/MatTronState4.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/physics/Collider.h"

namespace game
{

void MatTronState4::OnEnable()
{
    IEnemyBasic::OnEnable();
}

void MatTronState4::OnTick()
{
    IEnemyBasic::OnTick();
}

void MatTronState4::OnTriggerEnter(pf::Collider& other)
{
    if (IsPlayerBullet(*other.gameObject()))
    {
        HpEnemy -= 1;
        Flash();
        const int m = MaxHpEnemy;
        const char* look = nullptr;
        // The deepest damage is tested first, since a low HpEnemy meets the later tests too. With
        // MaxHpEnemy at 20, Vo1 shows from 15, Vo2 from 10 and MatTron from 5 down.
        if (HpEnemy <= m - 3 * kStep)
        {
            look = "MatTron";
        }
        else if (HpEnemy <= m - 2 * kStep)
        {
            look = "Vo2";
        }
        else if (HpEnemy <= m - kStep)
        {
            look = "Vo1";
        }
        pf::Animator* display = MatTron != nullptr ? MatTron->GetComponent<pf::Animator>() : nullptr;
        if (look != nullptr && display != nullptr)
        {
            display->Play(look);
        }
    }
    if (checkAn)
    {
        IEnemyBasic::OnTriggerEnter(other);
    }
}

void MatTronState4::Register(pf::Registry& registry)
{
    RegisterEnemy<MatTronState4>(registry, "MatTronState4")
        .Field("checkAn", &MatTronState4::checkAn)
        .Field("MatTron", &MatTronState4::MatTron);
}

} // namespace game
