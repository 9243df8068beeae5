#include "platform/core/World.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Tween.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Ui.h"

namespace pf
{

World::World(std::uint64_t seed)
    : m_seed(seed), m_random(seed), m_scheduler(m_time), m_physics(std::make_unique<PhysicsWorld>(*this)),
      m_tweens(std::make_unique<TweenManager>(*this)), m_animations(std::make_unique<AnimationSystem>(*this)),
      m_ui(std::make_unique<UiSystem>(*this)), m_drawList(std::make_unique<DrawList>()), m_scene(*this),
      m_pool(m_scene)
{
}

World::~World() = default;

Camera* World::mainCamera() const
{
    return m_mainCamera.Get();
}
void World::SetMainCamera(Camera* camera)
{
    m_mainCamera = Handle<Camera>(camera);
}

void World::Step()
{
    m_time.Advance();
    m_input.BeginStep();

    if (m_time.deltaTime > 0.0f)
    {
        m_physics->Step(m_time.deltaTime);
    }
    m_physics->DeliverContacts();

    m_ui->ProcessPointer(m_input);

    m_scene.TickBehaviours();
    m_scheduler.Update();

    m_tweens->Update(m_time.deltaTime);
    m_animations->Update(m_time.deltaTime);

    m_scene.FlushDestroyed();
    if (Time::kFixedStep * m_time.timeScale > 0.0f)
    {
        m_physics->BuildAhead(); // as the next step's physics would (a stage coming into play)
    }
    m_settings.Pump();
}

void World::ReserveForPlay()
{
    m_pool.Restock();
    // Counted as components come and go, so a stage's start does not walk the whole scene.
    const ComponentCounts& counts = m_scene.componentCounts();
    m_scene.ReserveBehaviours(counts.behaviours);
    m_physics->Reserve(counts.colliders, counts.bodies);
    m_animations->Reserve(counts.animations);
    m_drawList->Reserve(counts.drawables);
    m_ui->Reserve(counts.uiParts);
    m_tweens->Reserve(counts.behaviours); // tweens run on behalf of behaviours, seldom more than one each
    // Behaviours seldom run more than a couple of routines and calls each.
    m_scheduler.Reserve(2 * counts.behaviours, 2 * counts.behaviours);
}

void World::Run(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        Step();
    }
}

} // namespace pf
