#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
class SpriteRenderer;
} // namespace pf

namespace game
{

class IEnemyBasic;

// How a boss shows its wounds: a red flash on the body at a hit (a flicker under a stream of shots), and
// once its hit points run low a slow red throb, so that the player sees the fight turning. Only the
// body's tint changes.
class BossLooks : public pf::Behaviour
{
public:
    pf::Color Hurt = {1.0f, 0.45f, 0.45f, 1.0f};
    float HurtTime = 0.08f;   // seconds the flash lasts
    float DyingShare = 0.25f; // the share of the hit points under which the body throbs
    float ThrobRate = 2.5f;   // throbs a second

    void OnEnable() override;
    void OnTick() override;

    static void Register(pf::Registry& registry);

private:
    pf::Handle<pf::SpriteRenderer> m_body;
    IEnemyBasic* m_enemy = nullptr;
    int m_lastHp = 0;
    float m_flash = 0.0f; // seconds of flash left; under zero, the gap since the last one
    float m_clock = 0.0f;
};

} // namespace game
