/*
 * On a vertical stage, compares the object's y with the main view's bottom edge each tick and
 * deactivates the object once it is lower.
 */
#include "game/ShowName.h"

#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/StageTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game
{

void ShowName::OnTick()
{
    const IGameController* gc = IGameController::Instance;
    pf::ViewRect view;
    if (gc == nullptr || !IsVerticalStage() || !FindMainView(world(), view))
    {
        return;
    }
    if (transform().position().y < view.bottom())
    {
        gameObject()->SetActive(false);
    }
}

} // namespace game
