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
// and a stage button that opens the stage select (both show only once a stage beyond the first has been
// reached); and the high score.
class StageSelect : public pf::Behaviour
{
public:
    pf::GameObject* BtnContinue = nullptr;
    pf::GameObject* BtnPickStage = nullptr;
    pf::UiText* TxtContinue = nullptr; // "CONTINUE STAGE N"
    pf::UiText* TxtHiScore = nullptr;  // "HI-SCORE N"

    StageSelect();
    void OnEnable() override;
    void OnTick() override;
    static void Register(pf::Registry& registry);

    // The continue button: a new game on the stage shown.
    void btnContinueGame();

    int stage() const { return m_stage; }

private:
    void Refresh();

    int m_stage = 1;
    int m_reached = 1; // as stored when last shown
    int m_hiScore = -1;
};

} // namespace game
