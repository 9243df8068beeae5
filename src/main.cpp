// Eight Fronts: the command line, then the window or the headless runner (pf::RunApp).
#include "game/GameInfo.h"
#include "platform/App.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/SpriteAtlas.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"

#include <cstdio>
#include <filesystem>
#include <string>

#ifndef EF_DEFAULT_ASSETS
#define EF_DEFAULT_ASSETS "assets"
#endif

namespace
{

// The demo's soldier: walks with the arrow keys, faces where it walks.
class DemoWalker : public pf::Behaviour
{
public:
    void OnTick() override
    {
        float dx =
            (input().GetKey(pf::Key::Right) ? 1.0f : 0.0f) - (input().GetKey(pf::Key::Left) ? 1.0f : 0.0f);
        pf::Vec2 p = transform().position();
        transform().SetPosition({pf::Clamp(p.x + dx * 4.0f * time().deltaTime, -8.0f, 8.0f), p.y});
        if (dx != 0.0f)
        {
            if (auto* r = gameObject()->GetComponent<pf::SpriteRenderer>())
            {
                r->flipX = dx < 0.0f;
            }
        }
    }
};

// The demo's scenery: turns, pulses and scrolls its texture so every drawing path shows.
class DemoSpinner : public pf::Behaviour
{
public:
    float turnSpeed = 0.0f;
    float scroll = 0.0f;
    void OnTick() override
    {
        transform().SetLocalEulerZ(transform().localEulerZ() + turnSpeed * time().deltaTime);
        if (auto* r = gameObject()->GetComponent<pf::SpriteRenderer>())
        {
            r->material.textureOffset.x += scroll * time().deltaTime;
        }
    }
};

pf::GameObject* AddSprite(pf::World& world, const char* name, const pf::Sprite* sprite, pf::Vec2 at,
                          pf::Color color, int order, pf::Vec2 scale = {1.0f, 1.0f})
{
    pf::GameObject* o = world.scene().Create(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<pf::SpriteRenderer>();
    r->sprite = sprite;
    r->color = color;
    r->sortingOrder = order;
    return o;
}

// Until the game library builds the real scene, a small scene that shows the window works:
// a camera, ground, turning and scrolling blocks, and a soldier to walk about.
bool BuildDemoScene(pf::World& world, pf::Assets& assets, const pf::AppOptions&, std::string&)
{
    pf::GameObject* cam = world.scene().Create("Main Camera");
    world.SetMainCamera(cam->AddComponent<pf::Camera>());

    const pf::Sprite* solid = assets.SolidSprite();
    AddSprite(world, "Sky", solid, {0.0f, 1.0f}, {0.35f, 0.55f, 0.8f, 1.0f}, -10, {18.0f, 8.0f});
    AddSprite(world, "Ground", solid, {0.0f, -4.0f}, {0.3f, 0.45f, 0.2f, 1.0f}, -5, {18.0f, 2.0f});
    for (int i = 0; i < 5; ++i)
    {
        float x = -6.0f + 3.0f * static_cast<float>(i);
        pf::GameObject* block = AddSprite(world, "Block", solid, {x, 1.5f},
                                          {1.0f, 0.3f + 0.15f * static_cast<float>(i), 0.2f, 0.9f}, 0,
                                          {1.0f + 0.2f * static_cast<float>(i), 1.0f});
        block->AddComponent<DemoSpinner>()->turnSpeed = 30.0f * static_cast<float>(i - 2);
    }
    std::string error;
    const pf::Sprite* stand = assets.FindSprite("soldier/stand", error);
    if (stand == nullptr)
    {
        std::fprintf(stderr, "eightfronts: demo soldier missing: %s\n", error.c_str());
        stand = solid;
    }
    pf::GameObject* soldier = AddSprite(world, "Soldier", stand, {0.0f, -3.0f}, pf::Color::White(), 10);
    soldier->AddComponent<DemoWalker>();
    pf::GameObject* ghost = AddSprite(world, "Ghost", stand, {3.0f, -3.0f}, {0.6f, 0.8f, 1.0f, 0.6f}, 9);
    ghost->GetComponent<pf::SpriteRenderer>()->flipX = true;
    ghost->AddComponent<DemoSpinner>()->scroll = 0.25f;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    pf::AppOptions options;
    std::error_code ec;
    options.assetsDir = std::filesystem::is_directory(EF_DEFAULT_ASSETS, ec) ? EF_DEFAULT_ASSETS : "assets";
    std::string title = std::string(game::kGameTitle) + " " + game::kGameVersion;
    std::string error;
    switch (pf::ParseAppOptions(argc, argv, title.c_str(), options, error))
    {
    case pf::ParseOutcome::Exit:
        return 0;
    case pf::ParseOutcome::Error:
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    case pf::ParseOutcome::Run:
        break;
    }

    pf::AppHooks hooks;
    // The game library takes these over: game::BuildGame (the scene from assets/scene.json), the content
    // check and the snapshot printer.
    hooks.buildGame = BuildDemoScene;
    return pf::RunApp(options, hooks);
}
