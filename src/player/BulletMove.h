#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace pf
{
class Registry;
}

namespace game
{

// A bullet that flies in a straight line at a constant speed until it leaves the view (in the base
// stages' rooms, until it passes its height) and then goes back into the pool. Player and enemy
// bullets alike; the target it touches decides what the hit does.
class BulletMove : public pf::Behaviour
{
public:
    // The bullet speed of the base stages' rooms, where shots fly into the screen.
    static constexpr float kRoomSpeed = 2.5f;

    pf::Vec2 Direct;       // velocity in units per second
    float Speed = 0.0f;    // this template's speed
    float tocdodan = 0.0f; // the speed the last launch applied

    void OnEnable() override;
    void OnStart() override {}
    void OnTick() override;
    void OnDisable() override;

    // Launches at the template's Speed from position along angle (degrees, counter-clockwise from +x).
    virtual void InitBullet(pf::Vec2 position, float angle);
    // Launches at the rooms' speed.
    virtual void InitMap2(pf::Vec2 position, float angle);
    // The same two launches for callers that want no subclass behaviour (a spread's pellets).
    void InitBulletMap2(pf::Vec2 position, float angle);
    void InitBullet2(pf::Vec2 position, float angle);

    // Flies on at factor times the launch's speed.
    void ScaleSpeed(float factor)
    {
        tocdodan *= factor;
        Direct = Direct * factor;
    }

    bool firedCrouching() const { return isDown; }
    bool firedJumping() const { return isJumping; }

    static void Register(pf::Registry& registry);
    // The fields every bullet class shares, for the subclasses' registrations.
    template <class Builder> static Builder& RegisterFields(Builder&& b)
    {
        return b.Field("Direct", &BulletMove::Direct)
            .Field("Speed", &BulletMove::Speed)
            .Field("tocdodan", &BulletMove::tocdodan);
    }

protected:
    // Points the bullet along angle, places it and sets its velocity.
    void Launch(pf::Vec2 position, float angle, float speed);

private:
    bool isDown = false;    // the player's crouch when this bullet came out of the pool
    bool isJumping = false; // the player's jump then
    bool _roomLimit = true; // started below the room's height limit, so the limit ends it
};

// The base stages' rooms (level 2 or 4 outside the boss section): how high a bullet may rise there,
// by the player's stance when it was fired.
float RoomBulletLimit(bool crouching, bool jumping);

} // namespace game
