// The shipped stage maps: object ids the map editor can keep, and every stage whole when it is played a
// second time.
#include "ShippedGame.h"

#include "enemies/IEnemyBasic.h"
#include "enemies/ISpawnEnemy2.h"
#include "enemies/SpawnItemBay.h"
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "stages/stage1/Boss1Controll.h"
#include "stages/stage1/CayCau.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

struct ShippedGame : test::ShippedGame
{

    // From the home panel into a stage, as a player gets there.
    void Start(int level)
    {
        gc->btnHomeStartGame();
        Seconds(3.5f);
        if (level > 1)
        {
            gc->level = level - 1;
            gc->CheckWin();
            gc->btnNextLv();
            Seconds(0.5f);
        }
    }

    std::vector<pf::GameObject*> RootsOf(int level) const
    {
        std::vector<pf::GameObject*> roots;
        for (const auto* list : {&gc->State, &gc->DataState})
        {
            if (static_cast<std::size_t>(level - 1) < list->size() && (*list)[level - 1] != nullptr)
            {
                roots.push_back((*list)[level - 1]);
            }
        }
        return roots;
    }
};

// Whether the game ever switches this object off by itself: an enemy's death, a spent marker or spawner,
// a fallen bridge. The wall's core is the one enemy that stays.
bool Dies(const pf::GameObject& o)
{
    if (o.GetComponent<game::Boss1Controll>() != nullptr)
    {
        return false;
    }
    if (o.GetComponent<game::IEnemyBasic>() != nullptr || o.GetComponent<game::SpawnItemBay>() != nullptr ||
        o.GetComponent<game::ISpawnEnemy2>() != nullptr || o.GetComponent<game::CayCau>() != nullptr)
    {
        return true;
    }
    const std::string& tag = o.tag();
    return tag == "endspawn" || tag.rfind("inboss", 0) == 0;
}

void CollectDying(pf::GameObject& o, std::vector<pf::GameObject*>& out)
{
    if (!o.activeInHierarchy())
    {
        return;
    }
    if (Dies(o))
    {
        out.push_back(&o);
    }
    if (auto* core = o.GetComponent<game::Boss1Controll>())
    {
        // Its destruction switches off the guns, the parts and the way out.
        for (pf::GameObject* part : core->Boss_1)
        {
            out.push_back(part);
        }
        out.push_back(core->EndMap);
    }
    for (int i = 0; i < o.transform().childCount(); ++i)
    {
        CollectDying(*o.transform().GetChild(i)->gameObject(), out);
    }
}

} // namespace

TEST(StageRestart, EveryStageIsWholeTheSecondTimeItIsPlayed)
{
    ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    for (int level = 1; level <= 8; ++level)
    {
        g.Start(level);
        std::vector<pf::GameObject*> dying;
        for (pf::GameObject* root : g.RootsOf(level))
        {
            CollectDying(*root, dying);
        }
        if (level == 1)
        {
            EXPECT_GT(dying.size(), 20u) << "stage 1's enemies, markers, bridges and wall";
        }
        for (pf::GameObject* o : dying)
        {
            if (o != nullptr)
            {
                o->SetActive(false);
            }
        }
        g.gc->btnHome();
        g.Start(level);
        for (pf::GameObject* o : dying)
        {
            ASSERT_NE(o, nullptr);
            EXPECT_TRUE(o->activeInHierarchy()) << "stage " << level << ": " << o->name();
        }
        g.gc->btnHome();
    }
}

namespace
{

void CollectIds(const nlohmann::json& layer, std::vector<int>& ids)
{
    for (const nlohmann::json& o : layer.value("objects", nlohmann::json::array()))
    {
        ids.push_back(o.value("id", 0));
    }
    for (const nlohmann::json& child : layer.value("layers", nlohmann::json::array()))
    {
        CollectIds(child, ids);
    }
}

} // namespace

TEST(StageMaps, ObjectIdsAreUniqueAndBelowTheNextId)
{
    // Two objects with one id make references to it ambiguous, and an id at or above "nextobjectid" is
    // handed out again to the next object placed in the editor.
    for (const char* name :
         {"stage1", "stage2", "stage3", "stage4", "stage5", "stage6", "stage7", "stage8", "closing"})
    {
        std::ifstream file(std::string(EF_ASSETS_DIR) + "/stages/" + name + ".tmj");
        ASSERT_TRUE(file) << name;
        const nlohmann::json map = nlohmann::json::parse(file);
        std::vector<int> ids;
        CollectIds(map, ids);
        std::map<int, int> seen;
        for (int id : ids)
        {
            EXPECT_GT(id, 0) << name;
            EXPECT_LT(id, map.value("nextobjectid", 0)) << name;
            EXPECT_EQ(++seen[id], 1) << name << ": id " << id << " is used twice";
        }
    }
}
