/*
 * Turns the state of the running game into one compact JSON line. The flow state is worked out
 * from the controller's panels and flags, and the player, camera, open panels, tags, enemies,
 * records, sound, boss and touch targets follow in a fixed key order. Two recursive walks from the
 * scene roots gather tags and enemies, and both stop at switched-off objects. What is absent
 * becomes null, zero, false or an empty list, so the top-level keys stay the same from frame to
 * frame.
 */
#include "game/Snapshot.h"

#include "ads/AdSdk.h"
#include "audio/SoundManagerController.h"
#include "enemies/IEnemyBasic.h"
#include "game/BossBar.h"
#include "game/DifficultyTable.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/StageRecords.h"
#include "game/StageTable.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Viewport.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "player/IPlayerController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <typeinfo>

namespace game
{

namespace
{

bool Active(const pf::GameObject* o)
{
    return o != nullptr && o->activeInHierarchy();
}

// Millimetres are plenty, and keep the lines short and stable.
double Round(float v)
{
    // Done in double, since a float widened for printing shows its error: 0.1f would come out as
    // 0.10000000149011612.
    return std::round(static_cast<double>(v) * 1000.0) / 1000.0;
}

// Walks depth first and adds each tagged object to the shared map. An inactive object ends its
// branch, as nothing under it can be active in the hierarchy.
void CountTags(const pf::GameObject* o, std::map<std::string, int>& counts)
{
    if (!o->activeInHierarchy())
    {
        return;
    }
    if (o->tag() != "Untagged" && !o->tag().empty())
    {
        counts[o->tag()] += 1;
    }
    for (const pf::GameObject* child : o->children())
    {
        CountTags(child, counts);
    }
}

// The class name of a behaviour as the code spells it, without its namespace.
std::string ClassName(const pf::Behaviour& b)
{
    // typeid sees the object's dynamic type, so a reference to the enemy base still yields the
    // concrete class.
    const char* raw = typeid(b).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : raw;
    // The demangler allocates its result with malloc, so it is freed here once copied; free
    // accepts the null of a failed call.
    std::free(demangled);
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Adds an object's entry before those of its children, so the array follows the scene tree.
void ListEnemies(const pf::GameObject* o, nlohmann::ordered_json& out)
{
    if (!o->activeInHierarchy())
    {
        return;
    }
    for (const auto& c : o->components())
    {
        if (const IEnemyBasic* e = dynamic_cast<const IEnemyBasic*>(c.get()))
        {
            const pf::Vec2 at = o->transform().position();
            out.push_back(
                {{"class", ClassName(*e)}, {"x", Round(at.x)}, {"y", Round(at.y)}, {"HpEnemy", e->HpEnemy}});
            // One entry per object, even if a second component would match too.
            break;
        }
    }
    for (const pf::GameObject* child : o->children())
    {
        ListEnemies(child, out);
    }
}

} // namespace

// Tests the states in order of precedence, since several can hold at once: a pause comes before
// the other panels, and the panels come before the level and life checks. Without a controller the
// answer is home.
const char* FlowState(pf::World& world)
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return "home";
    }
    // The panel alone does not count as a pause; time must be stopped as well.
    if (Active(gc->PanelPause) && world.time().timeScale == 0.0f)
    {
        return "paused";
    }
    if (Active(gc->PanelHome))
    {
        return "home";
    }
    if (Active(gc->PanelLose))
    {
        return "lost";
    }
    if (Active(gc->PanelWin))
    {
        // The win panel serves two screens, told apart by whether btnNextWin is active.
        return Active(gc->btnNextWin) ? "won" : "title";
    }
    // The closing screen's root follows the stages' in State.
    const std::size_t closing = static_cast<std::size_t>(StageCount());
    // With eight stages the closing root is State[8], the ninth entry; the size test has to come
    // before the access.
    if (gc->level > StageCount() && gc->State.size() > closing && Active(gc->State[closing]))
    {
        return "closing";
    }
    // No lives are left but the lose panel is not up yet, as that was tested above.
    if (gc->checklose && gc->Mang <= 0)
    {
        return "losing";
    }
    return "playing";
}

// Fills the object key by key; ordered_json keeps the insertion order, so lines can be compared as
// text.
std::string Snapshot(pf::World& world, std::uint64_t frame)
{
    const IGameController* gc = IGameController::Instance;
    const IPlayerController* player = IPlayerController::Instance;
    nlohmann::ordered_json j;
    j["frame"] = frame;
    j["state"] = FlowState(world);
    j["level"] = gc != nullptr ? gc->level : 0;
    j["Score"] = gc != nullptr ? gc->Score : 0;
    j["Mang"] = gc != nullptr ? gc->Mang : 0;
    j["checkwin"] = gc != nullptr && gc->checkwin;
    j["checklose"] = gc != nullptr && gc->checklose;
    j["status_map2"] = gc != nullptr ? gc->status_map2 : 0;
    j["sinhboss"] = gc != nullptr ? gc->sinhboss : 0;
    j["CameraPause"] = gc != nullptr && gc->CameraPause;
    j["_manboss_bool"] = gc != nullptr && gc->_manboss_bool;

    nlohmann::ordered_json p;
    p["active"] = player != nullptr && player->gameObject()->activeInHierarchy();
    pf::Vec2 pos = player != nullptr ? player->transform().position() : pf::Vec2{};
    p["x"] = Round(pos.x);
    p["y"] = Round(pos.y);
    p["checkdie"] = player != nullptr && player->checkdie;
    p["_bulletIndex"] = player != nullptr ? player->_bulletIndex : 0;
    const pf::Collider* ground = player != nullptr ? player->Ground() : nullptr;
    // A default-constructed json value is null, which here means the player stands on nothing or
    // does not exist.
    p["ground"] =
        ground != nullptr ? nlohmann::ordered_json(ground->gameObject()->tag()) : nlohmann::ordered_json();
    p["protected"] = player != nullptr && player->_baove;
    j["player"] = p;

    pf::Vec2 c = MainView(world).centre;
    // A list of pairs that start with strings becomes a JSON object, not an array.
    j["camera"] = {{"x", Round(c.x)}, {"y", Round(c.y)}};

    nlohmann::ordered_json panels = nlohmann::ordered_json::array();
    if (gc != nullptr)
    {
        const std::pair<const char*, const pf::GameObject*> named[] = {
            {"PanelHome", gc->PanelHome}, {"PanelWin", gc->PanelWin},
            {"PanelLose", gc->PanelLose}, {"PanelPause", gc->PanelPause},
            {"PanelMenu", gc->PanelMenu}, {"JoyStickControl", gc->JoyStickControl}};
        for (const auto& [name, object] : named)
        {
            if (Active(object))
            {
                panels.push_back(name);
            }
        }
        // The screens over the menus: the options, the controls card, the stage select, the closing
        // screen and the questions.
        for (const char* name :
             {"PanelOptions", "PanelControls", "PanelStages", "PanelClosing", "PanelQuit", "PanelLeave"})
        {
            // Looked up by path under the canvas; a screen that is not found counts as closed.
            if (Active(world.scene().Find(std::string("Canvas/") + name)))
            {
                panels.push_back(name);
            }
        }
    }
    j["panels"] = panels;
    const pf::UiButton* focused = world.ui().focusedButton();
    j["focus"] = focused != nullptr && focused->gameObject() != nullptr
                     ? nlohmann::ordered_json(focused->gameObject()->name())
                     : nlohmann::ordered_json();

    // std::map sorts by tag, so the output does not depend on the order in which objects are met.
    std::map<std::string, int> counts;
    for (const pf::GameObject* root : world.scene().roots())
    {
        CountTags(root, counts);
    }
    j["tags"] = counts;

    nlohmann::ordered_json enemies = nlohmann::ordered_json::array();
    for (const pf::GameObject* root : world.scene().roots())
    {
        ListEnemies(root, enemies);
    }
    j["enemies"] = enemies;
    j["MaxScore"] = world.settings().GetInt("MaxScore", 0);
    j["TangMang"] = world.settings().GetInt("TangMang", 0);
    nlohmann::ordered_json records = nlohmann::ordered_json::object();
    // Stages count up from 1, and the first number without an entry ends the loop.
    for (int stage = 1; FindStage(stage) != nullptr; ++stage)
    {
        // Both records are those of the difficulty being played, through the default argument.
        const int time = StageRecords::BestTime(world.settings(), stage);
        records[std::to_string(stage)] = {
            {"time", time == StageRecords::kNoTime ? nlohmann::ordered_json() : nlohmann::ordered_json(time)},
            {"score", StageRecords::BestScore(world.settings(), stage)}};
    }
    j["records"] = records;
    const ads::AdUnit* ad = ads::MobileAds::ShownAd();
    j["ad"] = ad == nullptr ? nlohmann::ordered_json()
                            : nlohmann::ordered_json(ad->rewarded() ? "rewarded" : "interstitial");
    j["sound"] = world.settings().GetInt("sound", 0);
    const SoundManagerController* sound = SoundManagerController::Instance;
    const pf::AudioSource* music = sound != nullptr ? sound->BackgroundSound : nullptr;
    nlohmann::ordered_json m;
    m["clip"] = music != nullptr && music->clip() != nullptr ? nlohmann::ordered_json(music->clip()->name())
                                                             : nlohmann::ordered_json();
    m["loop"] = music != nullptr && music->loop();
    m["playing"] = music != nullptr && music->isPlaying();
    j["music"] = m;
    j["difficulty"] = CurrentDifficultyInfo().name;
    const IEnemyBasic* boss = BossBar::Shown(world);
    j["boss"] =
        boss == nullptr
            ? nlohmann::ordered_json()
            : nlohmann::ordered_json(
                  {{"class", ClassName(*boss)}, {"HpEnemy", boss->HpEnemy}, {"max", boss->MaxHpEnemy}});

    // Every touch target on screen as a finger meets it, top-left origin.
    std::vector<pf::UiTarget> targets;
    world.ui().TouchTargets(targets);
    nlohmann::ordered_json ui = nlohmann::ordered_json::array();
    for (const pf::UiTarget& t : targets)
    {
        // Canvas rects grow upwards, so the top edge is measured down from the canvas height: a
        // target touching the top gets y 0.
        const float top = static_cast<float>(pf::kCanvasHeight) - t.rect.yMax();
        ui.push_back({{"name", t.object->name()},
                      {"x", Round(t.rect.x)},
                      {"y", Round(top)},
                      {"w", Round(t.rect.w)},
                      {"h", Round(t.rect.h)}});
    }
    j["ui"] = ui;
    // What the hints and the controls card speak of: the on-screen controls, or the keys.
    j["hints"] = world.input().speaksTouch() ? "touch" : "keys";
    // Without an indent argument dump writes no line breaks, which keeps a frame to one line.
    return j.dump();
}

} // namespace game
