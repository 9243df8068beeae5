#pragma once

namespace pf
{
class Registry;
}

namespace game
{

// Every behaviour of the game that content can name, with its fields, and the game's layer names.
void RegisterGameBehaviours(pf::Registry& registry);

} // namespace game
