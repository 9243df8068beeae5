#pragma once

#include <vector>

namespace pf
{
class Animator;
class GameObject;
class ObjectPool;
class Scene;
} // namespace pf

namespace game
{

// The running base stage's background: the first object of its scenery root (following first children
// down to the first one with an animation state controller, since a map's layer holds it), or nullptr.
pf::Animator* StageBackground();

// Recycles every active object carrying a tag; found is scratch space kept by the caller.
void RecycleAllWithTag(pf::Scene& scene, pf::ObjectPool& pool, const char* tag,
                       std::vector<pf::GameObject*>& found);

} // namespace game
