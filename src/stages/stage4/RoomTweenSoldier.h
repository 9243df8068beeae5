#pragma once

#include "enemies/IEnemyBasic.h"

#include <string>

namespace pf
{
class Registry;
}

namespace game
{

// What stage 4's tween-driven soldiers share: invisible until their delay is up, back on their spot
// with no tween running whenever they go (killed, done, or their room switched off).
class RoomTweenSoldier : public IEnemyBasic
{
public:
    std::string Run;    // the running animation state
    std::string Attack; // the attack animation state
    float Time = 0.0f;  // seconds between activation and appearing

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    pf::Vec2 spot() const { return post; }
    // Switches the soldier's own object off at the end of its run.
    void Leave();

protected:
    template <class C> static pf::ClassBuilder<C> RegisterSoldier(pf::Registry& registry, const char* name)
    {
        auto builder = RegisterEnemy<C>(registry, name);
        builder.Field("Run", &RoomTweenSoldier::Run)
            .Field("Attack", &RoomTweenSoldier::Attack)
            .Field("Time", &RoomTweenSoldier::Time);
        return builder;
    }

    // The entrance, from the delay on; started at every activation.
    virtual pf::Routine Xuly() = 0;
    void PlayState(const std::string& state);
    void SetFlip(bool flip);

private:
    pf::Vec2 post;         // the spot taken at the first frame
    bool _hasSpot = false; // a soldier switched off before its first frame has none yet
};

} // namespace game
