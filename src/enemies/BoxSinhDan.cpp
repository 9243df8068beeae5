/*
 * Passes each touch to IEnemyBasic and then checks the result: once a player's bullet finds the
 * box without hit points, it throws out its item, explodes and switches itself off. The opening
 * and closing are registered as operations, so they can be called by name.
 */
#include "enemies/BoxSinhDan.h"

#include "game/DifficultyTable.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game
{

BoxSinhDan::BoxSinhDan()
{
    RegisterOperation("OpenBox", &BoxSinhDan::OpenBox);
    RegisterOperation("CloseBox", &BoxSinhDan::CloseBox);
}

void BoxSinhDan::OpenBox()
{
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("BoxDan");
    }
}

void BoxSinhDan::CloseBox()
{
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("BoxDanDong");
    }
}

const pf::Template* BoxSinhDan::ItemFor(int kind)
{
    // A box numbers L as 4 and holds no rapid-fire or invulnerability item.
    static const ItemField kItems[] = {&IGameController::ItemDanM, &IGameController::ItemDanF,
                                       &IGameController::ItemDanS, &IGameController::ItemDanL};
    return ItemOf(kind, kItems);
}

void BoxSinhDan::OnTriggerEnter(pf::Collider& other)
{
    // Asked before the base class handles the touch, so the answer cannot depend on what that does
    // to the bullet.
    const bool playerBullet = IsPlayerBullet(*other.gameObject());
    IEnemyBasic::OnTriggerEnter(other);
    if (!playerBullet || HpEnemy > 0)
    {
        return;
    }
    // The difficulty decides only about the item; the box explodes either way.
    if (DifficultyLetsItemGo())
    {
        SpawnThrown(ItemFor(loaiDan), Position(), v2);
    }
    Explode(Position());
    gameObject()->SetActive(false);
}

void BoxSinhDan::Register(pf::Registry& registry)
{
    // The property arrives as an int but loaiDan is one byte, so only 0 to 255 keep their value.
    RegisterEnemy<BoxSinhDan>(registry, "BoxSinhDan")
        .Property<int>("loaiDan",
                       [](BoxSinhDan& b, const int& v) { b.loaiDan = static_cast<std::uint8_t>(v); });
}

} // namespace game
