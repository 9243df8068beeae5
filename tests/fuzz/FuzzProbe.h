#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

#include <array>
#include <string>
#include <vector>

namespace fuzz
{

enum class ProbeMood
{
    Calm,
    Angry,
};

// A behaviour with a field of every kind content can set, so fuzzed templates, scenes and maps reach
// every value check without the game's own classes (which the fuzz build leaves out).
class FuzzProbe : public pf::Behaviour
{
public:
    int count = 0;
    float rate = 0.0f;
    bool armed = false;
    std::string label;
    pf::Vec2 aim;
    pf::Color tint = pf::Color::White();
    ProbeMood mood = ProbeMood::Calm;
    const pf::Template* shot = nullptr;
    pf::ObjectHandle target;
    pf::Transform* muzzle = nullptr;
    const pf::Sprite* icon = nullptr;
    const pf::AnimationClip* clip = nullptr;
    const pf::AudioClip* sound = nullptr;
    FuzzProbe* partner = nullptr;
    std::vector<int> pattern;
    std::vector<pf::GameObject*> points;
    std::array<const pf::Sprite*, 2> pictures = {};
    pf::OperationRef onDone;

    FuzzProbe() { RegisterOperation("Done", &FuzzProbe::Done); }
    void Done() {}

    // The engine's components, the probe, and the layers and ground kinds a stage map uses.
    static void Register(pf::Registry& registry);
};

} // namespace fuzz
