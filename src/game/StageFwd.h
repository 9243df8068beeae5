#pragma once

// The names a stage folder's StageN.h and the stage table declare a stage's registration and reset with.

namespace pf
{
class GameObject;
class Registry;
class Template;
template <class C> class ClassBuilder;
} // namespace pf

namespace game
{
class IGameController;
} // namespace game
