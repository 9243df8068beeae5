#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Registry;
}

namespace game
{

// A rock source on the cliff: once the player comes within 4 units it lets a rolling rock go every
// 3 seconds, until he is 8 units away; then it stays silent until the stage is entered again.
class SpawnDa : public pf::Behaviour
{
public:
    static constexpr float kStartRange = 4.0f;
    static constexpr float kStopRange = 8.0f;
    static constexpr float kPeriod = 3.0f;

    void OnEnable() override;
    void OnTick() override;
    void OnDisable() override;

    // The repeating call: one rock.
    void SinhDa();

    static void Register(pf::Registry& registry);

private:
    bool chek = false;
};

} // namespace game
