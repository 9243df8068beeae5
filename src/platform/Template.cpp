/*
 * Builds a template's object by creating a root and letting the optional builder fill it.
 */
#include "platform/Template.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace pf
{

GameObject* CodeTemplate::Build(Scene& scene) const
{
    GameObject* root = scene.Create(name(), nullptr, false);
    if (m_builder)
    {
        m_builder(*root);
    }
    return root;
}

} // namespace pf
