#include "game/LoadMapControll.h"

#include "platform/core/GameObject.h"

namespace game
{

void LoadMapControll::OnEnable()
{
    // Copied: an activation hook of a child may reparent objects under this root.
    std::vector<pf::GameObject*> children = gameObject()->children();
    for (pf::GameObject* child : children)
    {
        child->SetActive(true);
    }
}

} // namespace game
