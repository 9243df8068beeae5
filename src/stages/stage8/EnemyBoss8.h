#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A crawler of the hive: out of its nest it rears up 1.5 units (or, hanging from the ceiling, drops
// 1.5), pulls back, crawls left at 2 units a second (12 units unless its nest says) and goes back into
// the pool with the hit points it has.
class EnemyBoss8 : public IEnemyBasic
{
public:
    static constexpr float kRear = 1.5f;       // how far it rears out of the nest
    static constexpr float kOutTime = 0.4f;    // seconds to rear out
    static constexpr float kBackTime = 0.3f;   // seconds to pull back
    static constexpr float kCrawlSpeed = 2.0f; // units a second, to the left

    bool isTop = false; // hangs upside down from the ceiling

    // Not the base's: a crawler keeps the hit points it came back to the pool with.
    void OnEnable() override;
    // How far it crawls this time (its nest sets it as it comes out).
    void SetCrawl(float units) { m_crawl = units; }

    static void Register(pf::Registry& registry);

private:
    void PullBack();
    void Crawl();
    void Done();
    float m_crawl = 12.0f;
};

} // namespace game
