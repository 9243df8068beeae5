#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/physics/Physics.h"

namespace pf
{
class Transform;
}

namespace game
{

// The running foot soldier: runs along the ground, jumps or turns at ledges and water, turns at walls,
// dies from one player bullet and goes back to the pool when it leaves the view or falls into water; one
// that lands in a pit drops on through its floor and out of the view.
class IEnemy2 : public IEnemyBasic
{
public:
    static constexpr float kRunSpeed = 2.5f;
    // Below this temperament the soldier jumps at every ledge; from it up it turns right at the first.
    static constexpr int kJumperBelow = 26;

    pf::Transform* EnemyTransform = nullptr;

    void OnEnable() override;
    void OnStart() override {}
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    int temperament() const { return rd; }
    void SetTemperament(int value) { rd = value; }
    pf::Vec2 direction() const { return Direct; }
    bool facingRight() const;
    bool inPit() const { return _inPit; }

    static void Register(pf::Registry& registry);

private:
    pf::Transform& Feet() const;
    void Face(bool right);
    void Jump();
    // Down the pit: the solid body off, so he falls through the kill zone he would stand on.
    void DropIntoPit();
    void SetBodySolid(bool solid);

    pf::RaycastHit _hit;
    int rd = 0;
    pf::Vec2 Direct = {-1.0f, 0.0f};
    bool _inPit = false;
};

} // namespace game
