#pragma once

#include "player/BulletMove.h"

namespace pf
{
class Template;
}

namespace game
{

// The spread shot (weapon S): the centre bullet launches four pellets fanned around its own direction.
class Bullet5 : public BulletMove
{
public:
    const pf::Template* BulletTemplate = nullptr; // the pellets; the template carries a BulletMove

    // Pellets at -8, -16, +8 and +16 degrees at their own speed, then the centre shot.
    void InitBullet(pf::Vec2 position, float angle) override;
    // In the rooms: pellets at -4, -6, +4 and +6 degrees, then the centre shot, a little faster than they.
    void InitMap2(pf::Vec2 position, float angle) override;

    static void Register(pf::Registry& registry);

private:
    BulletMove* SpawnPellet();
};

} // namespace game
