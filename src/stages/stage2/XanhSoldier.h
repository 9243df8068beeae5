#pragma once

#include "enemies/IEnemyBasic.h"

namespace game
{

// A green soldier of a base room's far floor (stage 2), the rifleman's and the runner's common part:
// the room's weapon he may leave, and his death by a player bullet that finds no hit point left.
class XanhSoldier : public IEnemyBasic
{
public:
    int ID = 0; // 1: leaves the room's weapon when killed

    void OnTriggerEnter(pf::Collider& other) override;

protected:
    // awardsKill: his death scores (the rifleman's does, the runner's does not).
    explicit XanhSoldier(bool awardsKill) : m_awardsKill(awardsKill) {}

private:
    bool m_awardsKill = false;
};

} // namespace game
