#pragma once

#include "enemies/IEnemyBasic.h"

#include <cstdint>

namespace game
{

// The flying weapon capsule: crosses the view in a zigzag and, when shot, releases the item that its
// loaiDan names.
class ItemBay : public IEnemyBasic
{
public:
    static constexpr float kStepPeriod = 0.6f;

    float speed = 2.0f;
    std::uint8_t loaiDan = 1;

    void OnEnable() override;
    void OnDisable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // One step of the zigzag: the next flight direction.
    void InvokeMove();

    pf::Vec2 direction() const { return post; }
    // The item template a capsule's loaiDan releases: 1 M, 2 F, 3 S, 4 R, 5 L, 6 B; nullptr otherwise.
    static const pf::Template* ItemFor(int loaiDan);

    static void Register(pf::Registry& registry);

private:
    // The zigzag's leg, 0 or 1: kept from one capsule of a stage to the next, as built at a run's start.
    float m_leg = 0.0f;
    float* RunClock() override { return &m_leg; }
    pf::Vec2 v2 = {2.0f, 6.0f};
    pf::Vec2 post;
};

} // namespace game
