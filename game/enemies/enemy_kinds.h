/*
 * Three unit types answer the same requests from BaseEnemy's code, namely idle, walk, attack and
 * in places damage or set-up, each with its own clips. The caller asks for a pose through the
 * overridden methods and never needs to know which clip is faded in. The clip hashes are constants
 * worked out from the state names, so a state renamed in an animator has to be renamed here as
 * well.
 */
#pragma once
// The unit kinds: each switches its own clips; the crawler turns white once
// it has dissolved in; the boss hits only the payload and shakes it.
#include "engine/hash.h"
#include "engine/scene_render/render_field_names.h"
#include "game/enemies/base_enemy.h"

class Zombie : public engine::ComponentOf<Zombie, BaseEnemy> {
public:
    WalkStyle walkStyle = WalkStyle::Aggresive;
    bool shouldBlastEnemy = false;
    std::string blastParticle;  // template id of the blast left behind
    static constexpr float kBlastReach = 5.0f;
    static constexpr float kBlastHeroDamage = 15.0f;

    static void describeFields(engine::ComponentFields<Zombie>& f);
    void SwitchToIdle() override { CrossFade(Idle); }
    // Normal picks "Walk Normal"; every other style, the default included, falls through to "Walk
    // Aggressive".
    void SwitchToWalk() override { CrossFade(walkStyle == WalkStyle::Normal ? WalkNormal : WalkAggressive); }
    void PlayAttack() override;
    void EnemyDeadCallback() override;

    static constexpr std::int32_t Idle = engine::animatorHash("Idle");
    static constexpr std::int32_t WalkNormal = engine::animatorHash("Walk Normal");
    static constexpr std::int32_t WalkAggressive = engine::animatorHash("Walk Aggressive");
    static constexpr std::int32_t AttackLight = engine::animatorHash("Attack Light");
    static constexpr std::int32_t AttackHeavy = engine::animatorHash("Attack Heavy");
};

class CaveCrawler : public engine::ComponentOf<CaveCrawler, BaseEnemy> {
public:
    static void describeFields(engine::ComponentFields<CaveCrawler>& f);
    void SwitchToIdle() override { CrossFade(Idle); }
    void SwitchToWalk() override { CrossFade(Move); }
    void PlayAttack() override { CrossFade(Attack); }
    void Setup(engine::GameObject* target) override;

    static constexpr std::int32_t Idle = engine::animatorHash("Idle");
    static constexpr std::int32_t Move = engine::animatorHash("Move");
    // The string has to match the animator's state name exactly; the constant's shorter name plays
    // no part in the lookup.
    static constexpr std::int32_t Attack = engine::animatorHash("Normal Attack 1");

private:
    engine::Routine WhiteAfterDissolve();
};

class BossEnemy : public engine::ComponentOf<BossEnemy, BaseEnemy>, public IBoss {
public:
    static void describeFields(engine::ComponentFields<BossEnemy>& f);
    void SwitchToIdle() override { CrossFade(Idle); }
    void SwitchToWalk() override { CrossFade(Move); }
    // Only starts the clip. What a hit does to its victim is decided separately, in DealDamage.
    void PlayAttack() override { CrossFade(Attack); }
    void DealDamage() override;

    static constexpr std::int32_t Idle = engine::animatorHash("Idle");
    static constexpr std::int32_t Move = engine::animatorHash("Move");
    static constexpr std::int32_t Attack = engine::animatorHash("Normal Attack 1");
};
