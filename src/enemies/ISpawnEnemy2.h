#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace pf
{
class Registry;
class Template;
} // namespace pf

namespace game
{

// Drops running soldiers just beyond the right edge of the view, one every RepeatTime seconds, until
// the player crosses the "endspawn" marker.
class ISpawnEnemy2 : public pf::Behaviour
{
public:
    // Spawning allowed, for every spawner of this kind; the "endspawn" marker clears it.
    static bool _spawnenemy;

    const pf::Template* EnemyTemplate = nullptr;
    float CountTime = 0.0f;
    float RepeatTime = 1.0f;

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    // Every spawner's clock back to the map's start: a stage begun again (RETRY) times its soldiers as
    // the first time, whatever the last game left on them.
    static void RestartClocks();
    void OnTick() override;

    // One soldier beyond the right edge of the view, at a random height within it.
    void CreateEnemy();
    void CreateEnemyMap1() { CreateEnemy(); }

    static void Register(pf::Registry& registry);

private:
    float m_startTime = 0.0f;                // CountTime as the map sets it
    static std::vector<ISpawnEnemy2*> s_all; // every spawner built, for RestartClocks
};

} // namespace game
