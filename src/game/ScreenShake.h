#pragma once

#include "platform/core/Behaviour.h"

#include <cstdint>

namespace pf
{
class Camera;
class Registry;
} // namespace pf

namespace game
{

// The shake of the picture on boss explosions and big blasts: a pixel or two, for a moment. It moves
// what is drawn only; the view the game plays by stays where it is.
class ScreenShake : public pf::Behaviour
{
public:
    static ScreenShake* Instance;
    static constexpr float kBlast = 0.25f; // a big blast shakes this long

    void OnCreate() override;
    void OnDestroy() override;
    void OnDisable() override;
    void OnTick() override;

    // Shakes for at least seconds more (a shake already running is lengthened, never shortened).
    static void Start(float seconds);
    bool shaking() const;

    static void Register(pf::Registry& registry);

private:
    pf::Camera* Camera() const;
    std::uint64_t m_untilFrame = 0;
};

} // namespace game
