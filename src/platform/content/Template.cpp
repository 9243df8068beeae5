/*
 * Creates a root object named after the template and hands it to the builder, if set.
 */
#include "platform/content/Template.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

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
