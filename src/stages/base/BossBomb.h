#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
class Template;
class World;
} // namespace pf

namespace game
{

// A bomb a base stage's boss lets fall on the soldier: it hangs blinking under the ceiling where it will
// drop (its cue), then falls and bursts on the floor. Ducking does not dodge it, as it does the shots that
// come out of the room's back; the only way out is to step aside.
class BossBomb : public IEnemyBasic
{
public:
    float Fall = 1.2f; // gravity scale once it drops
    static constexpr float kUnderTop =
        1.4f; // how far under the top of the view it hangs (below the health bar)

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;
    bool ReachesDucking() const override { return true; }

    // Whether it has left the ceiling: until then it harms no one.
    bool dropping() const { return m_dropping; }

    // Hangs a bomb of the template under the top of the view, over the soldier; nullptr when there is
    // no template, no soldier or no view.
    static pf::GameObject* DropOver(pf::World& world, const pf::Template* bomb);

    static void Register(pf::Registry& registry);

private:
    void SetHarmful(bool harmful);

    float m_wait = 0.0f; // seconds of warning left
    bool m_dropping = false;
};

} // namespace game
