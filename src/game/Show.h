#pragma once

namespace pf
{
class GameObject;
}

namespace game
{

// Switches a scene object on or off; a catalogue entry the scene leaves empty is passed over.
void Show(pf::GameObject* object, bool active);

} // namespace game
