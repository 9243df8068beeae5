#pragma once

#include "platform/content/Registry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/render/SpriteRenderer.h"

#include <cstddef>
#include <cstdint>

namespace pf
{
class Animator;
class AudioClip;
class Collider;
class GameObject;
class Template;
} // namespace pf

namespace game
{

class IGameController;

// The base of everything the player's bullets can damage: hit points, the hit rule and the death with
// its score, high score and extra-life counting.
class IEnemyBasic : public pf::Behaviour
{
public:
    int HpEnemy = 0;
    int MaxHpEnemy = 0;
    pf::Animator* EnemyAni = nullptr;
    pf::SpriteRenderer* sprite = nullptr;
    pf::SpriteRenderer* FlashSprite = nullptr; // the picture a hit flashes, where it is not the object's own
    // Its own sounds: a shot landing on it (the sound manager's EnemyTrungDan, flesh, when none; armour
    // names HitMetal) and its shots (EnemyBan when none).
    const pf::AudioClip* HitClip = nullptr;
    const pf::AudioClip* ShotClip = nullptr;

    // Kill points that earn an extra life, and the most lives a kill can raise the count to.
    static constexpr int kPointsPerLife = 3000;
    static constexpr int kMaxMang = 6;

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    // The clock it keeps across its activations (toward its next shot), if any: put back to its value as
    // built when a run is begun anew (RunClocks).
    virtual float* RunClock() { return nullptr; }
    // True when the enemy's own run passes over x on its ground, so that a soldier brought back there
    // would be run over the moment his blink ends: a respawn keeps clear of it. None does by default.
    virtual bool SweepsGround(float x) const
    {
        (void)x;
        return false;
    }
    // True when it reaches a soldier ducking in a base stage's room, where ducking dodges the rest (a bomb
    // that falls on him). None does by default.
    virtual bool ReachesDucking() const { return false; }
    void OnStart() override {}
    void OnTick() override {}
    // The hit rule: a player bullet is shown, sounded and consumed, and takes one hit point.
    void OnTriggerEnter(pf::Collider& other) override;

    // A boss's fall: this many blasts, one every kFallGap seconds (about 2 s in all).
    static constexpr int kFallBlasts = 10;
    static constexpr float kFallGap = 0.2f;
    // How long a hit flashes the sprite white, in frames.
    static constexpr int kFlashFrames = 4;

    // The white flash of a hit: FlashSprite, else the object's sprite, else its children's.
    void Flash();
    // The picture an attack's cue blinks: FlashSprite, else the object's or its first child's sprite.
    pf::SpriteRenderer* CuePart() const;
    // Whether the boss's fall (its chain of blasts) has begun.
    bool falling() const { return m_falling; }
    // How many shots it has sounded in this life (its looks follow them).
    int shots() const { return m_shots; }

    // Whether the base rule's death ran in this life, and at which frame. A death leaves the scene at
    // once; the referee reports one that stays.
    bool killed() const { return m_killed; }
    std::uint64_t killedFrame() const { return m_killedFrame; }

    // Whether a tag is one of the player's five bullet tags ("danB" is not).
    static bool IsPlayerBullet(const pf::GameObject& object);

    static void Register(pf::Registry& registry);
    // Registers a subclass under its name with the base's fields; chain its own fields on the result.
    template <class C> static pf::ClassBuilder<C> RegisterEnemy(pf::Registry& registry, const char* name)
    {
        auto builder = registry.Class<C>(name);
        builder.Field("HpEnemy", &IEnemyBasic::HpEnemy)
            .Field("MaxHpEnemy", &IEnemyBasic::MaxHpEnemy)
            .Field("FlashSprite", &IEnemyBasic::FlashSprite)
            .Field("HitClip", &IEnemyBasic::HitClip)
            .Field("ShotClip", &IEnemyBasic::ShotClip);
        return builder;
    }

protected:
    // One of the game controller's item templates, named by its field.
    using ItemField = const pf::Template* IGameController::*;

    // Sounds one of its shots (its ShotClip, or the plain enemy shot) and counts it.
    void SoundShot();

    // The player's position; false when there is no player.
    static bool PlayerPosition(pf::Vec2& out);
    // The current stage, 1 when there is no game controller.
    static int Level();
    // Half the visible width of the main camera, in world units.
    float HalfView() const;
    // Player minus own position along the stage's scrolling axis: y in the climb, x elsewhere.
    float AxisDistance(pf::Vec2 player) const;
    // atan2 of player minus own position, in degrees.
    float AimAngle(pf::Vec2 player) const;

    // Spawns a template of the catalogue at a position; nullptr when it is missing.
    pf::GameObject* SpawnAt(const pf::Template* source, pf::Vec2 position);
    // Spawns the catalogue's explosion at a position.
    void Explode(pf::Vec2 position);
    // The death extra of the guns: a player bullet that finds no hit point left blows the gun up and
    // switches it off before the base rule runs.
    void BlowUpOnFatalHit(const pf::Collider& other);
    // The item a weapon code names in a table of item fields (code 1 is the first); nullptr for none.
    template <std::size_t N> static const pf::Template* ItemOf(int code, const ItemField (&table)[N])
    {
        return code >= 1 && code <= static_cast<int>(N) ? ItemAt(table[code - 1]) : nullptr;
    }
    // The same, and throws the spawned object by its physics body.
    pf::GameObject* SpawnThrown(const pf::Template* source, pf::Vec2 position, pf::Vec2 velocity);
    // How fast a shot flies: at its template's Speed, slowed or quickened and thinned out by the
    // difficulty (the stage enemies' shots), or at the base rooms' fixed speed, every shot whatever the
    // difficulty (the rooms' own soldiers and the stage-4 wall eyes).
    enum class ShotSpeed
    {
        Own,
        Room,
    };
    // Spawns an enemy bullet of the catalogue (the plain one unless named) and starts it from position
    // at angle degrees.
    using BulletField = const pf::Template* IGameController::*;
    void FireBullet(pf::Vec2 position, float angle, BulletField source = nullptr,
                    ShotSpeed speed = ShotSpeed::Own);

    pf::Vec2 Position() const;
    // A stage's boss names itself when it comes in: its health bar shows while it is on screen.
    void MarkBoss();
    // A boss's fall: its own routines and calls stop, then blasts go off over the box of half size half
    // around its position plus centre, with the screen shaking, and after the last one Fallen() runs the
    // rest of its death. A boss checks falling() to hold its attacks and let bullets pass meanwhile.
    void StartFall(pf::Vec2 half, pf::Vec2 centre = {});
    virtual void Fallen() {}
    // A new life begins without a death (the base activation does it; one that skips the base calls it).
    void ForgetDeath() { m_killed = false; }
    // A kill's reward: 100 points, the stored high score, and the count toward an extra life.
    void AwardKill();

private:
    static const pf::Template* ItemAt(ItemField field);
    void XulyMauEnemy();
    pf::Routine FallChain(pf::Vec2 half, pf::Vec2 centre);
    bool m_falling = false;
    bool m_fell = false; // the fall is over: another does not begin before the next activation
    int m_shots = 0;

    bool m_killed = false;
    std::uint64_t m_killedFrame = 0;
};

} // namespace game
