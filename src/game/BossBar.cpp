/*
 * Drives a health bar that follows one boss at a time. A boss registers through the static Track,
 * which stores a handle in the current Instance; OnTick then asks Shown whether that boss is
 * active and near the view, toggles Bar to match and resizes Fill when the hit points change. The
 * static queries answer null or false when no bar exists.
 */
#include "game/BossBar.h"

#include "audio/SoundManagerController.h"
#include "enemies/IEnemyBasic.h"
#include "game/MainView.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace game
{

namespace
{

constexpr float kOnScreenMargin = 0.5f; // a boss this far past the view's edge counts as on screen

} // namespace

BossBar* BossBar::Instance = nullptr;

void BossBar::OnCreate()
{
    Instance = this;
}

void BossBar::OnDestroy()
{
    // A newer bar may already have taken Instance, and the old one must not clear it.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void BossBar::Track(IEnemyBasic& boss)
{
    if (Instance != nullptr)
    {
        Instance->m_boss = pf::Handle<IEnemyBasic>(&boss);
    }
}

const IEnemyBasic* BossBar::Shown(const pf::World& world)
{
    const IEnemyBasic* boss = Instance != nullptr ? Instance->m_boss.Get() : nullptr;
    pf::ViewRect view;
    if (boss == nullptr || !boss->gameObject()->activeInHierarchy() || !FindMainView(world, view))
    {
        return nullptr;
    }
    const pf::Vec2 at = boss->transform().position();
    const bool onScreen = at.x >= view.left() - kOnScreenMargin && at.x <= view.right() + kOnScreenMargin &&
                          at.y >= view.bottom() - kOnScreenMargin && at.y <= view.top() + kOnScreenMargin;
    return onScreen ? boss : nullptr;
}

bool BossBar::BossFalling()
{
    const IEnemyBasic* boss = Instance != nullptr ? Instance->m_boss.Get() : nullptr;
    // Position is not considered, so unlike Shown this stays true for a boss falling outside the
    // view.
    return boss != nullptr && boss->falling() && boss->gameObject()->activeInHierarchy();
}

void BossBar::OnEnable()
{
    // Real values are clamped to at least 0 and 1, so -1 matches neither and the first tick with a
    // boss always sets the width.
    m_shownHp = -1;
    m_shownMax = -1;
    if (Bar != nullptr)
    {
        Bar->SetActive(false);
    }
}

void BossBar::OnTick()
{
    const IEnemyBasic* boss = Shown(world());
    if (Bar != nullptr && Bar->activeSelf() != (boss != nullptr))
    {
        Bar->SetActive(boss != nullptr);
    }
    if (boss == nullptr || Fill == nullptr)
    {
        return;
    }
    const int hp = std::max(boss->HpEnemy, 0);
    // At least 1, since it is the divisor of the width below.
    const int max = std::max(boss->MaxHpEnemy, 1);
    if (hp == m_shownHp && max == m_shownMax)
    {
        return;
    }
    // Needs a drop from above zero, so a boss first seen at 0 after enabling, when m_shownHp is
    // -1, makes no sound.
    if (hp == 0 && m_shownHp > 0)
    {
        SoundManagerController::Play(&SoundManagerController::BossBarEmpty); // the bar runs out
    }
    m_shownHp = hp;
    m_shownMax = max;
    // With a FillWidth of 150, 30 of 40 points give 112.5; points above the maximum are cut to a
    // full bar.
    Fill->sizeDelta.x = FillWidth * static_cast<float>(std::min(hp, max)) / static_cast<float>(max);
}

void BossBar::Register(pf::Registry& registry)
{
    registry.Class<BossBar>("BossBar")
        .Field("Bar", &BossBar::Bar)
        .Field("Fill", &BossBar::Fill)
        .Field("FillWidth", &BossBar::FillWidth);
}

} // namespace game
