#pragma once

namespace pf
{
class Collider;
class GameObject;
class ObjectPool;
class Template;
class TweenManager;
} // namespace pf

namespace game
{

// The weapon a marked stage-2 soldier leaves in a room (by the room counter), or nullptr for none.
const pf::Template* RoomItem(int room);

// Drops the room's item from a dying marked soldier: only for a player bullet that kills (no hit
// point left) inside the room (|x| < 1.15). The item pops up and drifts outward.
void DropRoomItem(pf::GameObject& soldier, int ID, int hp, const pf::Collider& other, pf::ObjectPool& pool,
                  pf::TweenManager& tweens);

} // namespace game
