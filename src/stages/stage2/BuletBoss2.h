#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A destructible boss shell (stage 2's boss, stage 3's boss and its arms, later bosses): it flies
// straight at half its direction vector per second and can be shot down; it is gone once out of view.
class BuletBoss2 : public IEnemyBasic
{
public:
    // Flies at angle degrees, 2 units per second, turned to match.
    void Init(float angle);
    // Flies at the player's position of this moment, reaching it after 2 seconds.
    void Init2();

    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    pf::Vec2 direct() const { return Direct; }

    static void Register(pf::Registry& registry);

private:
    pf::Vec2 Direct;
};

} // namespace game
