/*
 * Times a plant's attacks and fires its aimed shots. OnTick only runs the clock and picks the
 * animation; the shot comes when the "Attack" animation calls CreateBullet, which aims afresh
 * through CallAngle. The shot therefore goes to where the soldier is at that moment of the
 * animation, not where he was when it began.
 */
#include "stages/stage8/HoaNhadanMap8.h"

#include "game/Cadence.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/BulletMove.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

HoaNhadanMap8::HoaNhadanMap8()
{
    // The animation finds the method by this name, so the two must stay the same.
    RegisterOperation("CreateBullet", &HoaNhadanMap8::CreateBullet);
}

void HoaNhadanMap8::OnStart()
{
    TimeAttack = 2.0f;
}

void HoaNhadanMap8::OnTick()
{
    const IPlayerController* player = IPlayerController::Instance;
    if (player == nullptr || !player->gameObject()->activeInHierarchy())
    {
        return;
    }
    // The true distance, depth included.
    const pf::Vec2 d = player->transform().position() - Position();
    // A soldier 3 units away in x and 4 in depth is at distance 5, which is still in range.
    const float dz = player->transform().localZ() - transform().localZ();
    if (std::sqrt(d.x * d.x + d.y * d.y + dz * dz) > kRange)
    {
        return; // out of range the clock stands still
    }
    if (CadenceDue(CountTimeAttack, time().deltaTime, TimeAttack))
    {
        if (EnemyAni != nullptr)
        {
            EnemyAni->Play("Attack");
        }
    }
    else if (CountTimeAttack >= kRestAfter && EnemyAni != nullptr)
    {
        EnemyAni->Play("Idle");
    }
}

void HoaNhadanMap8::CallAngle()
{
    pf::Vec2 player;
    if (!PlayerPosition(player))
    {
        // With no soldier to aim at, Direct and Angle keep their last values.
        return;
    }
    Direct = player - Position();
    // The factor turns radians into degrees: a soldier straight above gives 90, one straight to
    // the left 180.
    Angle = std::atan2(Direct.y, Direct.x) * 57.29578f;
}

void HoaNhadanMap8::CreateBullet()
{
    CallAngle();
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    SoundShot();
    pf::GameObject* bullet = SpawnAt(gc->buletHoaNhaDan, Position());
    BulletMove* move = bullet != nullptr ? bullet->GetComponent<BulletMove>() : nullptr;
    if (move != nullptr)
    {
        move->InitBullet(Position(), Angle);
    }
}

void HoaNhadanMap8::Register(pf::Registry& registry)
{
    RegisterEnemy<HoaNhadanMap8>(registry, "HoaNhadanMap8")
        .Field("Angle", &HoaNhadanMap8::Angle)
        .Field("Direct", &HoaNhadanMap8::Direct)
        .Field("CountTimeAttack", &HoaNhadanMap8::CountTimeAttack);
}

} // namespace game
