#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace pf
{
class GameObject;
class Registry;
class SpriteRenderer;
} // namespace pf

namespace game
{

// The root of the waterfall's boss: it fades the boss in from black, shows the core at once and
// brings in the two arms after 5 seconds.
class BossState3 : public pf::Behaviour
{
public:
    pf::GameObject* TayBoss1 = nullptr;
    pf::GameObject* TayBoss2 = nullptr;
    // The boss's sprites, which share its material: their colour fades from black to white.
    std::vector<pf::SpriteRenderer*> material;

    static constexpr float kFade = 5.0f;
    static constexpr float kArmsAfter = 5.0f;

    void OnEnable() override;

    static void Register(pf::Registry& registry);

private:
    pf::Routine EnableTayBoss();
};

} // namespace game
