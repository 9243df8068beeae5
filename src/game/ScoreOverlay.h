#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class GameObject;
class Registry;
class UiText;
} // namespace pf

namespace game
{

// The score beside the lives while a stage is played, and the high score under it once this game has
// beaten the one it started against.
class ScoreOverlay : public pf::Behaviour
{
public:
    pf::UiText* TxtScore = nullptr;
    pf::UiText* TxtHiScore = nullptr;
    pf::GameObject* HiScore = nullptr; // shown only while the high score is being beaten

    void OnEnable() override;
    void OnTick() override { Refresh(); }
    static void Register(pf::Registry& registry);

private:
    void Refresh();

    static constexpr int kNothingShown = -2; // m_shownBest before the first refresh (-1: no high score)
    int m_shownScore = -1;
    int m_shownBest = kNothingShown;
};

} // namespace game
