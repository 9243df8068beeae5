/*
 * Fills a registry with the engine's components, the layer and ground names, and one behaviour
 * whose members content can set by name. Register runs once, when the shared fuzz content is
 * constructed.
 */
#include "FuzzProbe.h"

namespace fuzz
{

void FuzzProbe::Register(pf::Registry& r)
{
    pf::RegisterEngineComponents(r);
    const char* layers[] = {"Default", "UI", "Ground", "Player", "Enemy", "Item", "Bullet", "EnemyBody"};
    // The array position becomes the layer number, so Default is 0 and EnemyBody is 7. The bound
    // must match the array length.
    for (int i = 0; i < 8; ++i)
    {
        r.Layer(layers[i], i);
    }
    r.GroundLayer("Ground");
    r.GroundKind("Land", true);
    for (const char* tag : {"LandBottom", "beda", "Water", "boxdie"})
    {
        r.GroundKind(tag, false);
    }
    r.Enum<ProbeMood>("ProbeMood", {{"Calm", ProbeMood::Calm}, {"Angry", ProbeMood::Angry}});
    // Each string is tied to a member by its pointer, so a member added to the class needs its own
    // Field line here.
    r.Class<FuzzProbe>("FuzzProbe")
        .Field("count", &FuzzProbe::count)
        .Field("rate", &FuzzProbe::rate)
        .Field("armed", &FuzzProbe::armed)
        .Field("label", &FuzzProbe::label)
        .Field("aim", &FuzzProbe::aim)
        .Field("tint", &FuzzProbe::tint)
        .Field("mood", &FuzzProbe::mood)
        .Field("shot", &FuzzProbe::shot)
        .Field("target", &FuzzProbe::target)
        .Field("muzzle", &FuzzProbe::muzzle)
        .Field("icon", &FuzzProbe::icon)
        .Field("clip", &FuzzProbe::clip)
        .Field("sound", &FuzzProbe::sound)
        .Field("partner", &FuzzProbe::partner)
        .Field("pattern", &FuzzProbe::pattern)
        .Field("points", &FuzzProbe::points)
        .Field("pictures", &FuzzProbe::pictures)
        .Field("onDone", &FuzzProbe::onDone);
}

} // namespace fuzz
