/*
 * Fires aimed bullets at a steady period while the player is in range, with a warning cue before
 * each shot. OnTick advances the clock and starts the cue; when the cue runs out it calls
 * CreateBullet, which has CallAngle measure the direction and then launches the bullet.
 */
#include "stages/stage7/BoxBoss7Attk.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/BulletMove.h"

#include <cmath>

namespace game
{

void BoxBoss7Attk::OnEnable()
{
    IEnemyBasic::OnEnable();
    // A cue cut short by switching the object off must not end in a shot after the next
    // activation.
    _cue.Stop();
}

void BoxBoss7Attk::OnTick()
{
    // Ticked ahead of the range test, so a cue once started ends in its shot even if the player
    // has left.
    if (_cue.Tick(time().frameCount))
    {
        CreateBullet(); // aimed where the soldier is now
        return;
    }
    pf::Vec2 player;
    if (!PlayerPosition(player) || std::fabs(Position().x - player.x) > kRange)
    {
        return; // out of range the clock stands still
    }
    CountTimeAttack += time().deltaTime;
    if (CountTimeAttack < kPeriod - BlinkCue::kLead || _cue.running())
    {
        return;
    }
    // Starting below zero makes up for the early cue and keeps the period whole. If kPeriod were 3
    // and kLead 0.5, the cue would start at 2.5, the clock would go to -0.5, and the next cue
    // would follow 3 s later.
    CountTimeAttack = -BlinkCue::kLead;
    _cue.Start(CuePart(), time().frameCount);
}

void BoxBoss7Attk::CallAngle()
{
    pf::Vec2 player;
    // With no player to aim at, Direct and Angle keep their last values and CreateBullet uses
    // those.
    if (!PlayerPosition(player))
    {
        return;
    }
    Direct = player - Position();
    // Radians to degrees, counted from the positive x axis: a player 3 left and 3 below gives
    // -135.
    Angle = std::atan2(Direct.y, Direct.x) * 57.29578f;
}

void BoxBoss7Attk::CreateBullet()
{
    CallAngle();
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    SoundShot();
    pf::GameObject* bullet = SpawnAt(gc->Boss2bullet, Position());
    BulletMove* move = bullet != nullptr ? bullet->GetComponent<BulletMove>() : nullptr;
    if (move != nullptr)
    {
        // The spawn only places the bullet at the body; InitBullet then gives it the muzzle point
        // and the angle.
        move->InitBullet(Position() + kMuzzle, Angle);
    }
}

void BoxBoss7Attk::Register(pf::Registry& registry)
{
    RegisterEnemy<BoxBoss7Attk>(registry, "BoxBoss7Attk")
        .Field("Angle", &BoxBoss7Attk::Angle)
        .Field("Direct", &BoxBoss7Attk::Direct)
        .Field("IsFacingRight", &BoxBoss7Attk::IsFacingRight)
        .Field("CountTimeAttack", &BoxBoss7Attk::CountTimeAttack);
}

} // namespace game
