#pragma once

#include "enemies/IEnemyBasic.h"

#include <cstdint>

namespace game
{

// The weapon box in the scenery: opens and closes by its own animation and, when shot open, releases
// the item that its loaiDan names.
class BoxSinhDan : public IEnemyBasic
{
public:
    std::uint8_t loaiDan = 1;

    BoxSinhDan();

    void OnTriggerEnter(pf::Collider& other) override;

    // Called by the box's animation to alternate the open and the closed box.
    void OpenBox();
    void CloseBox();

    // The item template a box's loaiDan releases: 1 M, 2 F, 3 S, 4 L; nullptr otherwise.
    static const pf::Template* ItemFor(int loaiDan);

    static void Register(pf::Registry& registry);

private:
    pf::Vec2 v2 = {1.0f, 8.0f};
};

} // namespace game
