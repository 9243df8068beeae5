/*
 * Steers the soldier straight from the arrow keys, without a joystick object. Each tick turns the
 * held keys into an angle for the player's JoytickMove, or ends the move when none is held.
 */
#include "player/KeyboardJoytick.h"

#include "platform/Input.h"
#include "platform/Math.h"
#include "player/IPlayerController.h"

namespace game
{

// Up is tested before down, and right before left within a diagonal, but left wins when just left
// and right are held. The angle is written on success alone.
bool KeyboardJoytick::KeyAngle(bool up, bool down, bool left, bool right, float& angle)
{
    pf::Vec2 o;
    if (up)
    {
        o = right ? pf::Vec2{1.0f, 1.0f} : (left ? pf::Vec2{-1.0f, 1.0f} : pf::Vec2{0.0f, 1.0f});
    }
    else if (down)
    {
        o = right ? pf::Vec2{1.0f, -1.0f} : (left ? pf::Vec2{-1.0f, -1.0f} : pf::Vec2{0.0f, -1.0f});
    }
    else if (left)
    {
        o = {-1.0f, 0.0f};
    }
    else if (right)
    {
        o = {1.0f, 0.001f}; // a slight upward tilt: the angle is just above 0
    }
    else
    {
        return false;
    }
    angle = pf::AngleOf(o);
    return true;
}

void KeyboardJoytick::OnEnable()
{
    if (IPlayerController::Instance != nullptr)
    {
        // Stops a move left running by whatever steered before.
        IPlayerController::Instance->EndMove();
    }
}

void KeyboardJoytick::OnTick()
{
    IPlayerController* player = IPlayerController::Instance;
    if (player == nullptr)
    {
        return;
    }
    const pf::Input& in = input();
    float angle = 0.0f;
    if (KeyAngle(in.GetKey(pf::Key::Up), in.GetKey(pf::Key::Down), in.GetKey(pf::Key::Left),
                 in.GetKey(pf::Key::Right), angle))
    {
        player->JoytickMove(angle);
    }
    else
    {
        // Repeated on each tick without keys, so EndMove has to bear being called while standing
        // still.
        player->EndMove();
    }
}

} // namespace game
