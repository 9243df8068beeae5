#pragma once
// The shipped game: the real scene, templates and stages built into a world, on the home panel.
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "player/IPlayerController.h"

namespace test
{

struct ShippedGame
{
    game::GameContent content;
    pf::World world;
    game::IGameController* gc = nullptr;

    ShippedGame()
    {
        if (content.Load(EF_ASSETS_DIR) && content.Build(world))
        {
            gc = game::IGameController::Instance;
        }
    }
    void Seconds(float s) { world.Run(static_cast<int>(s * 60.0f + 0.5f)); }
    game::IPlayerController* player() const { return gc->Player->GetComponent<game::IPlayerController>(); }
};

} // namespace test
