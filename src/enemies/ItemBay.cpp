/*
 * Flies a capsule in a zigzag and turns it into an item when a player's bullet touches it. A
 * repeating invoke flips the direction in post every kStepPeriod, and OnTick moves along it until
 * the capsule is past the view's far edge and returns to the pool. OnTriggerEnter is the other way
 * out: effect, item, then the bullet and the capsule recycled.
 */
#include "enemies/ItemBay.h"

#include "game/DifficultyTable.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace game
{

void ItemBay::OnEnable()
{
    // The hit points are not used: one hit opens the capsule.
    ForgetDeath();
    CancelInvoke();
    // Called directly because the repeating call first fires after kStepPeriod; without it the
    // first 0.6 s would use whatever direction post last held.
    InvokeMove();
    InvokeRepeating(&ItemBay::InvokeMove, kStepPeriod, kStepPeriod);
}

void ItemBay::OnDisable()
{
    CancelInvoke();
}

void ItemBay::InvokeMove()
{
    // m_leg chooses the leg and is then flipped. Off the vertical stages, 0 flies up and right and
    // 1 down and right; at the default speed of 2 each leg covers 1.2 units on both axes.
    const bool check = m_leg != 0.0f;
    if (IsVerticalStage())
    {
        post = check ? pf::Vec2{1.0f, 1.0f} : pf::Vec2{-1.0f, 1.0f};
    }
    else
    {
        post = check ? pf::Vec2{1.0f, -1.0f} : pf::Vec2{1.0f, 1.0f};
    }
    m_leg = check ? 0.0f : 1.0f;
}

void ItemBay::OnTick()
{
    pf::Transform& t = transform();
    t.SetPosition(t.position() + t.TransformDirection(post * (time().deltaTime * speed)));
    pf::ViewRect view;
    // With no main view there is no edge to compare with, so the capsule has moved but cannot be
    // retired this tick.
    if (!FindMainView(world(), view))
    {
        return;
    }
    pf::Vec2 p = t.position();
    bool pastRight = p.x > view.right() + 1.0f;
    // In the climbing stage it leaves by the top instead.
    bool pastTop = IsVerticalStage() && p.y > view.top() + 1.0f;
    if (pastRight || pastTop)
    {
        pool().Recycle(gameObject());
    }
}

const pf::Template* ItemBay::ItemFor(int kind)
{
    // A capsule numbers L as 5, after the rapid-fire item.
    static const ItemField kItems[] = {&IGameController::ItemDanM, &IGameController::ItemDanF,
                                       &IGameController::ItemDanS, &IGameController::ItemDanR,
                                       &IGameController::ItemDanL, &IGameController::ItemDanB};
    return ItemOf(kind, kItems);
}

void ItemBay::OnTriggerEnter(pf::Collider& other)
{
    pf::GameObject* bullet = other.gameObject();
    if (!IsPlayerBullet(*bullet))
    {
        return;
    }
    if (const IGameController* gc = IGameController::Instance)
    {
        SpawnAt(gc->EffectDanban, bullet->transform().position());
    }
    // The difficulty may withhold the item, yet the capsule is spent either way.
    if (DifficultyLetsItemGo())
    {
        SpawnThrown(ItemFor(loaiDan), Position(), v2);
    }
    // A bullet tagged DanL is not used up by the hit and stays in play.
    if (!bullet->CompareTag(tags::DanL))
    {
        pool().Recycle(bullet);
    }
    pool().Recycle(gameObject());
}

void ItemBay::Register(pf::Registry& registry)
{
    RegisterEnemy<ItemBay>(registry, "ItemBay")
        .Field("speed", &ItemBay::speed)
        .Property<int>("loaiDan", [](ItemBay& b, const int& v) { b.loaiDan = static_cast<std::uint8_t>(v); });
}

} // namespace game
