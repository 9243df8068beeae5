#include "stages/stage8/SinhQuai8.h"

#include "game/Cadence.h"
#include "stages/stage8/EnemyBoss8.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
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
    if (_cue.Tick(time().frameCount) && EnemyAni != nullptr)
    {
        EnemyAni->Play("Attack");
    }
    pf::Vec2 player;
    if (!PlayerPosition(player) || std::fabs(Position().x - player.x) > Range)
    {
        return; // out of range the clock stands still
    }
    if (CadenceDue(CountTimeAttack, time().deltaTime, kPeriod))
    {
        _cue.Start(CuePart(), time().frameCount, kCueLead);
    }
    else if (CountTimeAttack >= kRestAfter && EnemyAni != nullptr)
    {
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
    pf::GameObject* crawler = SpawnAt(Enemyboss8, Position());
    EnemyBoss8* e = crawler != nullptr ? crawler->GetComponent<EnemyBoss8>() : nullptr;
    if (e != nullptr)
    {
        e->SetCrawl(Crawl);
    }
}

void SinhQuai8::Register(pf::Registry& registry)
{
    RegisterEnemy<SinhQuai8>(registry, "SinhQuai8")
        .Field("Enemyboss8", &SinhQuai8::Enemyboss8)
        .Field("Range", &SinhQuai8::Range)
        .Field("Crawl", &SinhQuai8::Crawl);
}

} // namespace game
