#include "enemies/BossLooks.h"

#include "enemies/IEnemyBasic.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace game
{

void BossLooks::OnEnable()
{
    m_body = gameObject()->GetComponentInChildren<pf::SpriteRenderer>(true);
    m_enemy = gameObject()->GetComponent<IEnemyBasic>();
    m_lastHp = m_enemy != nullptr ? m_enemy->HpEnemy : 0;
    m_flash = -HurtTime;
    m_clock = 0.0f;
    if (pf::SpriteRenderer* body = m_body.Get())
    {
        body->color = pf::Color::White();
    }
}

void BossLooks::OnTick()
{
    pf::SpriteRenderer* body = m_body.Get();
    if (body == nullptr || m_enemy == nullptr)
    {
        return;
    }
    const float dt = time().deltaTime;
    m_clock += dt;
    const int hp = m_enemy->HpEnemy;
    // Under a stream of shots the flashes keep a gap as long as themselves: a flicker, not a red body.
    if (hp < m_lastHp && m_flash <= -HurtTime)
    {
        m_flash = HurtTime;
    }
    m_lastHp = hp;
    m_flash = std::max(m_flash - dt, -HurtTime);
    if (m_flash > 0.0f)
    {
        body->color = Hurt;
        return;
    }
    const bool dying = m_enemy->MaxHpEnemy > 0 && hp > 0 &&
                       static_cast<float>(hp) <= DyingShare * static_cast<float>(m_enemy->MaxHpEnemy);
    if (!dying)
    {
        body->color = pf::Color::White();
        return;
    }
    // Half the throb at full colour, half easing toward the hurt tint and back.
    const float wave = 0.5f + 0.5f * std::sin(m_clock * ThrobRate * 6.2831853f);
    body->color = pf::LerpColor(pf::Color::White(), Hurt, 0.6f * wave);
}

void BossLooks::Register(pf::Registry& registry)
{
    registry.Class<BossLooks>("BossLooks")
        .Field("Hurt", &BossLooks::Hurt)
        .Field("HurtTime", &BossLooks::HurtTime)
        .Field("DyingShare", &BossLooks::DyingShare)
        .Field("ThrobRate", &BossLooks::ThrobRate);
}

} // namespace game
