/*
 * Lets crawlers out on a clock that runs only while the soldier is near. OnTick plays "Attack"
 * when the period is up, and that animation calls CreatQuai, which spawns the crawler at the nest.
 */
#include "stages/stage8/SinhQuai8.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/Time.h"

#include <cmath>

namespace game
{

SinhQuai8::SinhQuai8()
{
    RegisterOperation("CreatQuai", &SinhQuai8::CreatQuai);
}

void SinhQuai8::OnStart()
{
    IEnemyBasic::OnStart();
}

void SinhQuai8::OnTick()
{
    pf::Vec2 player;
    if (!PlayerPosition(player) || std::fabs(Position().x - player.x) > kRange)
    {
        return; // out of range the clock stands still
    }
    CountTimeAttack += time().deltaTime;
    if (CountTimeAttack >= kPeriod)
    {
        CountTimeAttack = 0.0f;
        if (EnemyAni != nullptr)
        {
            EnemyAni->Play("Attack");
        }
    }
    else if (CountTimeAttack >= kRestAfter && EnemyAni != nullptr)
    {
        // The clock restarts at each attack, so "Attack" has the first second and "Idle" the rest,
        // from 1 to 4 seconds.
        EnemyAni->Play("Idle");
    }
}

void SinhQuai8::OnTriggerEnter(pf::Collider& other)
{
    IEnemyBasic::OnTriggerEnter(other);
}

void SinhQuai8::CreatQuai()
{
    SoundShot();
    SpawnAt(Enemyboss8, Position());
}

void SinhQuai8::Register(pf::Registry& registry)
{
    RegisterEnemy<SinhQuai8>(registry, "SinhQuai8").Field("Enemyboss8", &SinhQuai8::Enemyboss8);
}

} // namespace game
