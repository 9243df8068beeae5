#include "game/ShowName.h"

#include "game/IGameController.h"
#include "game/StageTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace game
{

void ShowName::OnTick()
{
    const IGameController* gc = IGameController::Instance;
    const pf::Camera* cam = world().mainCamera();
    if (gc == nullptr || !IsVerticalStage() || cam == nullptr)
    {
        return;
    }
    if (transform().position().y < cam->position().y - cam->orthographicSize)
    {
        gameObject()->SetActive(false);
    }
}

} // namespace game
