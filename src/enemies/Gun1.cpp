/*
 * Turns, animates and fires a turret whose aim snaps to fixed directions. The base class decides
 * when to open, fire and close through the overridden hooks; each Fire starts a routine that aims
 * first, waits for the barrel to turn, and then shoots along the stored Angle.
 */
#include "enemies/Gun1.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace game
{

namespace
{

void PlayState(pf::GameObject& object, const char* state)
{
    if (auto* ani = object.GetComponent<pf::Animator>())
    {
        ani->Play(state);
    }
}

} // namespace

void Gun1::OnEnable()
{
    // A reused turret may still show its last aiming pose, so it is put back to closed before the
    // base class starts.
    PlayState(*gameObject(), "Gun1_Close");
    IEnemyGun::OnEnable();
}

void Gun1::Open()
{
    PlayState(*gameObject(), "Gun1_Open");
}

void Gun1::Close()
{
    PlayState(*gameObject(), "Gun1_Close");
}

void Gun1::Fire()
{
    StartRoutine(CreateBullet());
}

pf::Routine Gun1::CreateBullet()
{
    // Aiming comes before the wait, so a player who moves during those 0.2 seconds is shot at
    // where they were.
    CallAngle();
    co_await pf::Wait(0.2f);
    FireBullet(Position() + pf::Vec2{0.0f, 1.0f / 2.1f}, Angle);
}

const char* Gun1::Sector(float a, float& fired)
{
    struct Row
    {
        float above; // the sector is above this angle ...
        float upTo;  // ... and up to this one
        const char* state;
        float snap;
    };
    // Each row excludes its lower bound and includes its upper one, so neighbours never overlap:
    // 45 gives Gun1_5 and fires at 30, while 50 gives Gun1_4 and fires at 60.
    static const Row kRows[] = {
        {-15.0f, 15.0f, "Gun1_6", 0.0f},     {15.0f, 45.0f, "Gun1_5", 30.0f},
        {45.0f, 75.0f, "Gun1_4", 60.0f},     {75.0f, 105.0f, "Gun1_3", 90.0f},
        {105.0f, 135.0f, "Gun1_2", 115.0f},  {135.0f, 160.0f, "Gun1_1", 145.0f},
        {-45.0f, -15.0f, "Gun1_7", -30.0f},  {-75.0f, -45.0f, "Gun1_8", -60.0f},
        {-105.0f, -75.0f, "Gun1_9", -90.0f}, {-135.0f, -105.0f, "Gun1_10", -110.0f},
    };
    for (int i = 0; i < 6; ++i)
    {
        if (a > kRows[i].above && a <= kRows[i].upTo)
        {
            fired = kRows[i].snap;
            return kRows[i].state;
        }
    }
    // The sector facing left straddles the jump between 180 and -180, so it needs two open-ended
    // tests and cannot be a table row: 170 and -170 both fire at -180.
    if (a > 160.0f || a <= -160.0f)
    {
        fired = -180.0f;
        return "Gun1_0";
    }
    for (int i = 6; i < 10; ++i)
    {
        if (a > kRows[i].above && a <= kRows[i].upTo)
        {
            fired = kRows[i].snap;
            return kRows[i].state;
        }
    }
    fired = a; // -160 < a <= -135: fired at the player as aimed
    return "Gun1_11";
}

void Gun1::CallAngle()
{
    pf::Vec2 player;
    if (!PlayerPosition(player))
    {
        // Without a player Angle keeps its last value, and CreateBullet still fires along it.
        return;
    }
    Direct = player - Position();
    const char* state = Sector(AimAngle(player), Angle);
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play(state);
    }
}

void Gun1::Register(pf::Registry& registry)
{
    RegisterGun<Gun1>(registry, "Gun1").Field("time", &Gun1::time);
}

} // namespace game
