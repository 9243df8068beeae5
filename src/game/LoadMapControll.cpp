#include "game/LoadMapControll.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <array>
#include <vector>

namespace game
{

void LoadMapControll::OnEnable()
{
    // Copied: an activation hook of a child may reparent objects under this root. A room opens in the
    // middle of a stage, so a root of up to kOnStack children copies them onto the stack, not the heap.
    constexpr std::size_t kOnStack = 64;
    const std::vector<pf::GameObject*>& live = gameObject()->children();
    const std::size_t count = live.size();
    std::array<pf::GameObject*, kOnStack> onStack;
    std::vector<pf::GameObject*> onHeap;
    pf::GameObject* const* children = onStack.data();
    if (count <= kOnStack)
    {
        std::copy(live.begin(), live.end(), onStack.begin());
    }
    else
    {
        onHeap = live;
        children = onHeap.data();
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        children[i]->SetActive(true);
    }
}

} // namespace game
