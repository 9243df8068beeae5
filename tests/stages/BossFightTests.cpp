// The bosses of stages 1 to 4 under steady fire. Each fight starts where the stage's idle replay leaves
// the soldier (its win route cut as the boss comes in); he is kept from harm and holds fire at the boss
// with one weapon (auto fire on, so every weapon repeats at its own rate). A boss stands at least 15 s
// of every weapon and 30 s of the plain gun, and falls within three minutes (the fire does reach it);
// every shot of its fight leaves at least 0.3 s after a warning near where it leaves, and at least two
// of its attacks are seen. Other enemies' shots (left over from the way in) are told apart by where they
// leave: a boss's leave near one of its parts.
#include "InProcessReplay.h"

#include "enemies/AttackCue.h"
#include "enemies/IEnemyBasic.h"
#include "game/BossBar.h"
#include "game/IGameController.h"
#include "game/Tags.h"
#include "game/WeaponTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "player/BulletMove.h"
#include "player/IPlayerController.h"
#include "stages/base/BossBomb.h"
#include "stages/base/BuletBoss2.h"
#include "stages/stage1/Boss1Controll.h"
#include "stages/stage1/Boss_Gun1.h"
#include "stages/stage1/BulletBoss1.h"
#include "stages/stage2/BossMap2Control.h"
#include "stages/stage2/Gun_BossMap2.h"
#include "stages/stage3/BanDanBossState3.h"
#include "stages/stage3/TayQuai.h"
#include "stages/stage4/BossState4Control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{

constexpr float kMinCueLead = 0.3f;
constexpr float kMaxCueLead = 2.5f; // a warning further back belongs to another shot
constexpr float kCueReach = 2.5f;   // how far from its warning a shot may leave
constexpr int kMostFrames = 180 * 60;

struct BossRow
{
    int stage;
    std::optional<float> standX; // where he fights from, when not where the route left him
    bool up;                     // aims up
    // The boss's parts: the shots that leave near one of them (or its children) are the boss's.
    bool (*isPart)(const pf::GameObject&);
};

template <class... Parts> bool AnyOf(const pf::GameObject& o)
{
    return ((o.GetComponent<Parts>() != nullptr) || ...);
}

const BossRow kBosses[] = {
    {1, std::nullopt, false, AnyOf<game::Boss1Controll, game::Boss_Gun1>}, // the wall's core, ahead
    {2, 0.0f, false, AnyOf<game::BossMap2Control, game::Gun_BossMap2>},    // shot into the hall's back
    {3, 0.0f, true, AnyOf<game::BanDanBossState3, game::TayQuai>},         // over the top ledge
    {4, 0.0f, false, AnyOf<game::BossState4Control>},                      // shot into the hall's back
};

void AddWithChildren(const pf::GameObject& o, std::vector<pf::Vec2>& out)
{
    out.push_back(o.transform().position());
    for (int i = 0; i < o.transform().childCount(); ++i)
    {
        AddWithChildren(*o.transform().GetChild(i)->gameObject(), out);
    }
}

struct WeaponRow
{
    int kind;
    float leastSeconds;
};

const WeaponRow kWeapons[] = {
    {game::kWeaponPlain, 30.0f}, {game::kWeaponM, 15.0f}, {game::kWeaponL, 15.0f},
    {game::kWeaponF, 15.0f},     {game::kWeaponS, 15.0f},
};

void Key(test::InProcessReplay& game, pf::Key key, bool down)
{
    pf::InputEvent e;
    e.kind = down ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp;
    e.code = static_cast<std::uint8_t>(key);
    game.Feed(e);
}

// A shot of the boss's fight: an enemy bullet just out, or a bomb just let go.
bool IsShot(const pf::GameObject& o)
{
    if (!o.activeInHierarchy() || !o.CompareTag(game::tags::Enemy))
    {
        return false;
    }
    if (const auto* bomb = o.GetComponent<game::BossBomb>())
    {
        return bomb->dropping();
    }
    return o.GetComponent<pf::Behaviour>() != nullptr &&
           (o.GetComponent<game::BulletMove>() != nullptr || o.GetComponent<game::BuletBoss2>() != nullptr ||
            o.GetComponent<game::BulletBoss1>() != nullptr);
}

struct Fight
{
    int frames = -1;                        // to the boss's fall; -1: it stood
    std::map<std::string, float> leastLead; // per warning, the shortest lead seen
    std::vector<std::string> unwarned;      // shots with no warning near enough, or too short
};

Fight FightWith(const BossRow& boss, int weapon)
{
    Fight fight;
    test::InProcessReplay game;
    std::string error;
    const std::string script =
        std::string(EF_SOURCE_DIR) + "/tests/replays/stage" + std::to_string(boss.stage) + "-idle.txt";
    if (!game.Open(script, "", error) || !game.Build(EF_ASSETS_DIR, error))
    {
        ADD_FAILURE() << error;
        return fight;
    }
    while (game.Step() && game::BossBar::Shown(game.world()) == nullptr)
    {
    }
    const game::IEnemyBasic* shown = game::BossBar::Shown(game.world());
    if (shown == nullptr || game::IGameController::Instance == nullptr)
    {
        ADD_FAILURE() << script << ": the boss never comes in";
        return fight;
    }
    const pf::GameObject* bossObject = shown->gameObject();
    game::IPlayerController* player =
        game::IGameController::Instance->Player->GetComponent<game::IPlayerController>();
    for (pf::Key k : {pf::Key::Left, pf::Key::Right, pf::Key::Up, pf::Key::Down, pf::Key::Z})
    {
        Key(game, k, false);
    }
    const bool autoFire = game::IPlayerController::AutoFire;
    game::IPlayerController::AutoFire = true;
    player->_bulletIndex = weapon;
    if (boss.standX)
    {
        const pf::Vec2 p = player->transform().position();
        player->transform().SetPosition({*boss.standX, p.y});
    }
    // Half a second with the keys let go ends the pause after the route's last quick shots, in which a press
    // of fire does nothing (and weapon M would not start); he aims before that first press.
    if (boss.up)
    {
        Key(game, pf::Key::Up, true);
    }
    for (int i = 0; i < 30; ++i)
    {
        player->_baove = true;
        game.StepFree();
    }
    Key(game, pf::Key::Z, true);

    struct Warning
    {
        std::string name;
        pf::Vec2 at;
        double since;
    };
    std::vector<Warning> warnings;
    std::set<const pf::GameObject*> wasOut;
    std::set<const game::AttackCue*> wasShowing;
    const auto& objects = game.world().scene().objects();
    // What is out already as the fight begins was warned of (or not) before it.
    for (const pf::GameObject* o : objects)
    {
        const auto* cue = o->GetComponent<game::AttackCue>();
        if (cue != nullptr && o->activeInHierarchy() && cue->showing())
        {
            wasShowing.insert(cue);
            warnings.push_back(
                {o->name(), o->transform().position(), game.world().time().time - cue->shownFor()});
        }
        if (IsShot(*o))
        {
            wasOut.insert(o);
        }
    }
    for (int frame = 0; frame < kMostFrames; ++frame)
    {
        player->_baove = true;
        game.StepFree();
        const double now = game.world().time().time;
        const auto* b = bossObject->GetComponent<game::IEnemyBasic>();
        if (b == nullptr || b->HpEnemy <= 0 || b->falling() || !bossObject->activeInHierarchy())
        {
            fight.frames = frame + 1;
            break;
        }
        std::set<const pf::GameObject*> out;
        std::vector<pf::Vec2> parts;
        for (const pf::GameObject* o : objects)
        {
            if (o->activeInHierarchy() && boss.isPart(*o))
            {
                AddWithChildren(*o, parts);
            }
        }
        for (const pf::GameObject* o : objects)
        {
            if (const auto* cue = o->GetComponent<game::AttackCue>();
                cue != nullptr && o->activeInHierarchy())
            {
                if (cue->showing() && wasShowing.insert(cue).second)
                {
                    warnings.push_back({o->name(), o->transform().position(), now - cue->shownFor()});
                }
                if (!cue->showing())
                {
                    wasShowing.erase(cue);
                }
            }
            if (!IsShot(*o))
            {
                continue;
            }
            out.insert(o);
            if (wasOut.count(o) != 0)
            {
                continue;
            }
            const pf::Vec2 at = o->transform().position();
            const bool near =
                std::any_of(parts.begin(), parts.end(),
                            [&](pf::Vec2 p) { return std::hypot(p.x - at.x, p.y - at.y) <= kCueReach; });
            if (!near && o->GetComponent<game::BossBomb>() == nullptr)
            {
                continue; // another enemy's, left over from the way in
            }
            const Warning* warning = nullptr;
            for (const Warning& w : warnings)
            {
                const float lead = static_cast<float>(now - w.since);
                if (lead <= kMaxCueLead && std::hypot(w.at.x - at.x, w.at.y - at.y) <= kCueReach &&
                    (warning == nullptr || w.since > warning->since))
                {
                    warning = &w;
                }
            }
            const float lead = warning != nullptr ? static_cast<float>(now - warning->since) : 0.0f;
            if (warning == nullptr || lead + 1e-3f < kMinCueLead)
            {
                fight.unwarned.push_back(o->name() + " at " + std::to_string(now) + " s, x " +
                                         std::to_string(at.x) + " y " + std::to_string(at.y) + ", lead " +
                                         std::to_string(lead));
                continue;
            }
            auto [it, fresh] = fight.leastLead.emplace(warning->name, lead);
            if (!fresh && lead < it->second)
            {
                it->second = lead;
            }
        }
        wasOut.swap(out);
    }
    game::IPlayerController::AutoFire = autoFire;
    return fight;
}

class BossFight : public testing::TestWithParam<BossRow>
{
};

TEST_P(BossFight, StandsSteadyFireAndWarnsOfEveryShot)
{
    const BossRow& boss = GetParam();
    std::set<std::string> attacks;
    for (const WeaponRow& w : kWeapons)
    {
        const Fight fight = FightWith(boss, w.kind);
        const float seconds = fight.frames / 60.0f;
        std::printf("stage %d, weapon %c: %s\n", boss.stage, game::FindWeapon(w.kind)->letter,
                    fight.frames < 0 ? "stands three minutes" : (std::to_string(seconds) + " s").c_str());
        EXPECT_GT(fight.frames, 0) << "stage " << boss.stage << ": the boss stands three minutes of weapon "
                                   << game::FindWeapon(w.kind)->letter;
        if (fight.frames > 0)
        {
            EXPECT_GE(seconds, w.leastSeconds)
                << "stage " << boss.stage << ", weapon " << game::FindWeapon(w.kind)->letter;
        }
        EXPECT_TRUE(fight.unwarned.empty()) << "stage " << boss.stage << ": " << fight.unwarned.size()
                                            << " shots with no warning, the first " << fight.unwarned.front();
        for (const auto& [name, lead] : fight.leastLead)
        {
            attacks.insert(name);
            EXPECT_GE(lead + 1e-3f, kMinCueLead) << name;
        }
    }
    for (const std::string& a : attacks)
    {
        std::printf("stage %d: attack warned by %s\n", boss.stage, a.c_str());
    }
    EXPECT_GE(attacks.size(), 2u) << "stage " << boss.stage << ": fewer than two attacks seen";
}

INSTANTIATE_TEST_SUITE_P(Stages1To4, BossFight, testing::ValuesIn(kBosses),
                         [](const testing::TestParamInfo<BossRow>& row)
                         { return "Stage" + std::to_string(row.param.stage); });

} // namespace
