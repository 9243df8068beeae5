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

// The game controller's catalogue entries that only stage 8 uses (its fields, named in the scene).
struct Stage8Catalogue
{
    const pf::Template* buletHoaNhaDan = nullptr; // the plants' spit
};

// Stage 8, the hive: its behaviours and catalogue entries, registered with the game's classes.
void RegisterStage8(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);

} // namespace game
