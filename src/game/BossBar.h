#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace pf
{
class GameObject;
class Registry;
class RectTransform;
class World;
} // namespace pf

namespace game
{

class IEnemyBasic;

// The boss's health bar at the top of the screen, shown while the stage's boss is on screen.
class BossBar : public pf::Behaviour
{
public:
    pf::GameObject* Bar = nullptr;     // the frame and the fill, shown with the boss
    pf::RectTransform* Fill = nullptr; // its width follows the hit points
    float FillWidth = 150.0f;          // the fill's width at full health, in canvas pixels

    static BossBar* Instance;

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnTick() override;

    // The boss the bar follows from now on (each boss names itself when it comes in).
    static void Track(IEnemyBasic& boss);
    // The boss whose bar shows: active and on screen; nullptr when none.
    static const IEnemyBasic* Shown(const pf::World& world);
    // Whether the stage's boss is in its fall: nothing of its stage harms the soldier meanwhile.
    static bool BossFalling();

    static void Register(pf::Registry& registry);

private:
    pf::Handle<IEnemyBasic> m_boss;
    int m_shownHp = -1;
    int m_shownMax = -1;
};

} // namespace game
