/*
 * Builds by hand the objects that the game would get from its content, and wires them into the
 * controller, camera and player through their public fields. Camera, controller and player are
 * created inactive, so their fields can be filled first; the constructor then activates the camera
 * and the controller but leaves the player off. A test either calls PlacePlayer to put the soldier
 * straight into a stage or drives the flow through the controller's buttons. Nothing advances
 * until Seconds or Frames runs the world, at 60 frames a second.
 */
#pragma once
// A code-built game scene for the flow, player and camera tests: the controller with its panels and nine
// stage roots, the camera, the soldier with its body, and ground to stand on.
#include "game/CameraMove.h"
#include "game/IGameController.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/SpriteRenderer.h"
#include "platform/UiText.h"
#include "platform/World.h"
#include "player/IPlayerController.h"

#include <string>

namespace test
{

constexpr int kGroundLayer = 8;
constexpr int kPlayerLayer = 9;

struct GameFixture
{
    // Owns all the objects; the pointers below only refer to them and are valid as long as the
    // world lives.
    pf::World world;
    pf::GameObject* controllerObject = nullptr;
    game::IGameController* gc = nullptr;
    pf::GameObject* cameraObject = nullptr;
    pf::Camera* camera = nullptr;
    game::CameraMove* cameraMove = nullptr;
    pf::GameObject* playerObject = nullptr;
    game::IPlayerController* player = nullptr;
    pf::GameObject* stopPoints[6] = {};

    // The default of 4 lives differs from the 3 that a start after returning home gives, so the
    // two can be told apart.
    explicit GameFixture(int initialMang = 4)
    {
        pf::Scene& s = world.scene();
        cameraObject = s.Create("Main Camera", nullptr, false);
        camera = cameraObject->AddComponent<pf::Camera>();
        cameraObject->transform().SetLocalZ(-10.0f);
        cameraMove = cameraObject->AddComponent<game::CameraMove>();
        // Entry 1 is a height, for the climb of stage 3; the others are x positions. Stage 1 uses
        // entry 0, so its camera stops beyond x 100 and that of stage 3 beyond y 60.
        const float stopAt[6] = {100.0f, 60.0f, 120.0f, 130.0f, 140.0f, 150.0f};
        for (int i = 0; i < 6; ++i)
        {
            stopPoints[i] = s.Create("stop" + std::to_string(i));
            stopPoints[i]->transform().SetPosition(i == 1 ? pf::Vec2{0.0f, stopAt[i]}
                                                          : pf::Vec2{stopAt[i], 0.0f});
            cameraMove->CameraEndMove.push_back(&stopPoints[i]->transform());
        }
        world.SetMainCamera(camera);
        cameraObject->SetActive(true);

        controllerObject = s.Create("GameController", nullptr, false);
        gc = controllerObject->AddComponent<game::IGameController>();
        gc->Mang = initialMang;
        gc->PanelHome = s.Create("PanelHome");
        gc->PanelWin = s.Create("PanelWin", nullptr, false);
        gc->btnHomeWin = s.Create("btnHomeWin", gc->PanelWin);
        gc->btnNextWin = s.Create("btnNextWin", gc->PanelWin);
        gc->TxtNameState = s.Create("TxtNameState", gc->PanelWin)->AddComponent<pf::UiText>();
        gc->PanelLose = s.Create("PanelLose", nullptr, false);
        gc->PanelPause = s.Create("PanelPause", nullptr, false);
        // Menu and stick are created active; the controller hides them when it is activated at the
        // end of this constructor.
        gc->PanelMenu = s.Create("PanelMenu");
        gc->BtnPause = s.Create("BtnPause", gc->PanelMenu);
        gc->JoyStickControl = s.Create("JoyStickControl");
        gc->botDie = s.Create("botDie", nullptr, false);
        gc->BossMap2 = s.Create("BossMap2", nullptr, false);
        gc->BossState4 = s.Create("BossState4", nullptr, false);
        gc->CuaMap6 = s.Create("CuaMap6");
        gc->CameraObj = cameraObject;
        for (int i = 0; i < 9; ++i)
        {
            gc->State.push_back(s.Create("State" + std::to_string(i + 1), nullptr, false));
            // The ninth stage is the closing screen and has no data root, so DataState ends at
            // index 7.
            if (i < 8)
            {
                gc->DataState.push_back(s.Create("DataState" + std::to_string(i + 1), nullptr, false));
            }
        }

        playerObject = s.Create("Player", nullptr, false);
        playerObject->SetTag("Player");
        playerObject->SetLayer(kPlayerLayer);
        playerObject->AddComponent<pf::Rigidbody>();
        pf::SpriteRenderer* render = playerObject->AddComponent<pf::SpriteRenderer>();
        // The box is 1.5 high with its centre at 0.75, so its lower edge lies on the object's
        // position: the player's position is where the feet are. It is a trigger and does not
        // carry the body.
        playerObject->AddComponent<pf::BoxCollider>(pf::Vec2{0.6f, 1.5f}, pf::Vec2{0.0f, 0.75f}, true);
        pf::GameObject* boxdung = s.Create("boxdung", playerObject);
        boxdung->SetLayer(kPlayerLayer);
        // The circle's radius and offset are both 0.3, so it too ends at the feet. It is not made
        // a trigger, so this is the part that rests on the ground.
        boxdung->AddComponent<pf::CircleCollider>(0.3f, pf::Vec2{0.0f, 0.3f});
        player = playerObject->AddComponent<game::IPlayerController>();
        player->PlayerRender = render;
        player->boxdung = boxdung;
        // Bit 8, the layer that Ground gives its blocks. Change one without the other and the
        // player no longer finds the ground.
        player->GroundMask = 1u << kGroundLayer;
        player->_moveSpeed = 4.0f;
        gc->Player = playerObject;

        // Comes last because activation lets the controller act on the panels and lists, which
        // must all be assigned by then.
        controllerObject->SetActive(true);
    }

    // A static block of ground with its top at topY.
    pf::GameObject* Ground(const char* tag, float left, float right, float topY, bool oneWay = false,
                           float thickness = 1.0f)
    {
        pf::GameObject* g = world.scene().Create(tag);
        g->SetTag(tag);
        g->SetLayer(kGroundLayer);
        // The position is the centre of the block. From left -10 to right 10 with topY 0 and
        // thickness 1 it is (0, -0.5), which puts the upper edge at 0.
        g->transform().SetPosition({(left + right) / 2.0f, topY - thickness / 2.0f});
        auto* box = g->AddComponent<pf::BoxCollider>(pf::Vec2{right - left, thickness});
        box->SetOneWay(oneWay);
        return g;
    }

    // The soldier alive in a stage, placed with its feet at p, the camera at the origin.
    void PlacePlayer(pf::Vec2 p, int level = 1)
    {
        // The level is set before the player is switched on, so whatever runs on activation
        // already sees the right stage.
        gc->level = level;
        playerObject->SetActive(true);
        playerObject->transform().SetPosition(p);
    }

    // Adding 0.5 rounds to the nearest frame: 1.9 s gives 114 frames. Plain truncation could lose
    // a frame when the float product falls just short of a whole number.
    void Seconds(float s) { world.Run(static_cast<int>(s * 60.0f + 0.5f)); }
    void Frames(int n) { world.Run(n); }

    // Counts the parents as well, so an object in a hidden panel is not active; a null pointer
    // gives false too.
    bool Active(const pf::GameObject* o) const { return o != nullptr && o->activeInHierarchy(); }
};

} // namespace test
