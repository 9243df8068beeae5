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

// The home screen's way back into the game: a continue button that begins the furthest stage reached,
// and a stage button that steps the stage it begins through every stage reached. Both show only once a
// stage beyond the first has been reached.
class StageSelect : public pf::Behaviour
{
public:
    pf::GameObject* BtnContinue = nullptr;
    pf::GameObject* BtnPickStage = nullptr;
    pf::UiText* TxtContinue = nullptr; // "CONTINUE STAGE N"

    StageSelect();
    void OnEnable() override;
    void OnTick() override;
    static void Register(pf::Registry& registry);

    // The continue button: a new game on the stage shown.
    void btnContinueGame();
    // The stage button: the stage before the one shown, round to the furthest after stage 1.
    void btnPickStage();

    int stage() const { return m_stage; }

private:
    void Refresh();

    int m_stage = 1;
    int m_reached = 1; // as stored when last shown
};

} // namespace game
