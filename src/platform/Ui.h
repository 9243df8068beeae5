#pragma once

namespace pf
{

class World;
class Input;

// The UI canvas: routes pointer events to its elements.
class UiSystem
{
public:
    explicit UiSystem(World& world) : m_world(world) {}
    void ProcessPointer(Input& input) { (void)input; }

private:
    World& m_world;
};

} // namespace pf
