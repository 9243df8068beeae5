#pragma once

namespace pf
{
class Registry;
class Template;
template <class C> class ClassBuilder;
} // namespace pf

namespace game
{

class IGameController;

// The game controller's catalogue entries that only stage 7 uses (its fields, named in the scene).
struct Stage7Catalogue
{
    const pf::Template* Boss2bullet = nullptr; // the gate's shell
};

// Stage 7, the fortress: its behaviours and catalogue entries, registered with the game's classes.
void RegisterStage7(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);

} // namespace game
