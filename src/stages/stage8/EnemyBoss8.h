#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A crawler of the hive: out of its nest it rears up 1.5 units (or, hanging from the ceiling, drops
// 1.5), pulls back, crawls 12 units left in 6 s and goes back into the pool with the hit points it has.
class EnemyBoss8 : public IEnemyBasic
{
public:
    static constexpr float kRear = 1.5f;     // how far it rears out of the nest
    static constexpr float kOutTime = 0.4f;  // seconds to rear out
    static constexpr float kBackTime = 0.3f; // seconds to pull back
    static constexpr float kCrawl = 12.0f;   // units crawled to the left
    static constexpr float kCrawlTime = 6.0f;

    bool isTop = false; // hangs upside down from the ceiling

    // Not the base's: a crawler keeps the hit points it came back to the pool with.
    void OnEnable() override;

    static void Register(pf::Registry& registry);

private:
    void PullBack();
    void Crawl();
    void Done();
};

} // namespace game
