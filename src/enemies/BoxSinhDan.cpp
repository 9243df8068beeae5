#include "enemies/BoxSinhDan.h"

#include "game/IGameController.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"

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
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return nullptr;
    }
    switch (kind)
    {
    case 1:
        return gc->ItemDanM;
    case 2:
        return gc->ItemDanF;
    case 3:
        return gc->ItemDanS;
    case 4:
        return gc->ItemDanL;
    default:
        return nullptr;
    }
}

void BoxSinhDan::OnTriggerEnter(pf::Collider& other)
{
    const bool playerBullet = IsPlayerBullet(*other.gameObject());
    IEnemyBasic::OnTriggerEnter(other);
    if (!playerBullet || HpEnemy > 0)
    {
        return;
    }
    SpawnThrown(ItemFor(loaiDan), Position(), v2);
    if (const IGameController* gc = IGameController::Instance)
    {
        SpawnAt(gc->EffectNoCau, Position());
    }
    gameObject()->SetActive(false);
}

void BoxSinhDan::Register(pf::Registry& registry)
{
    RegisterEnemy<BoxSinhDan>(registry, "BoxSinhDan")
        .Property<int>("loaiDan",
                       [](BoxSinhDan& b, const int& v) { b.loaiDan = static_cast<std::uint8_t>(v); });
}

} // namespace game
