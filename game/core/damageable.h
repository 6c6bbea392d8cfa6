#pragma once
// The one damage path of the game and the interfaces by which colliders are
// classified. Everything that can be hit implements IDamageable:
//  - the hit is clamped to 0..CurrentHealth and that much is removed;
//  - a clamped hit of 0 (zero, negative, or on something already at 0)
//    changes nothing else and returns true;
//  - otherwise OnTakeDamage is raised with the health actually removed;
//  - the hit that leaves exactly 0 runs the death handling, raises OnDeath
//    once and returns false.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/enums.h"

class Area;
class Item;

// A listener list owned by one object. Copies start empty: a copied object
// has listeners of its own.
template <class... Args> class LocalEvent {
public:
    LocalEvent() = default;
    LocalEvent(const LocalEvent&) {}
    LocalEvent& operator=(const LocalEvent&) { return *this; }

    std::uint64_t add(std::function<void(Args...)> fn) {
        entries_.emplace_back(++next_, std::move(fn));
        return next_;
    }
    void remove(std::uint64_t token) { std::erase_if(entries_, [token](const auto& e) { return e.first == token; }); }
    void raise(Args... args) {
        // A snapshot: handlers may add or remove handlers.
        const auto snapshot = entries_;
        for (const auto& e : snapshot) e.second(args...);
    }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::uint64_t, std::function<void(Args...)>>> entries_;
    std::uint64_t next_ = 0;
};

class IDamageable {
public:
    using TakeDamageEvent = LocalEvent<float, glm::vec3>;
    using DeathEvent = LocalEvent<>;

    virtual ~IDamageable() = default;
    virtual float CurrentHealth() const = 0;
    virtual float MaxHealth() const = 0;
    virtual TakeDamageEvent& OnTakeDamage() = 0;
    virtual DeathEvent& OnDeath() = 0;
    virtual bool TakeDamage(float damage) = 0;
};

// The clamp of the contract: how much of `damage` a target at `health` loses.
inline float ClampedDamage(float damage, float health) {
    if (!(damage > 0.0f) || !(health > 0.0f)) return 0.0f;
    return damage < health ? damage : health;
}

class IEnemy {
public:
    virtual ~IEnemy() = default;
    virtual EnemyActionArea GetEnemyActionArea() const = 0;
};
// A unit the payload sends to one of the places around itself from which
// it is attacked: it leaves its path, walks there and starts attacking on
// arrival. Guards keep their posts, so only walking attackers take one.
class IAttackPositionTaker {
public:
    virtual ~IAttackPositionTaker() = default;
    virtual bool TakesAttackPosition() const = 0;
    virtual void GoToAttackPosition(const glm::vec3& position) = 0;
};
class IEnemyBase {
public:
    virtual ~IEnemyBase() = default;
};
class IBoss {
public:
    virtual ~IBoss() = default;
};
class IProjectile {
public:
    virtual ~IProjectile() = default;
};
class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual void DropItemCollect(Item& item, std::int32_t collectibleAmount) = 0;
};
class IUpgradable {
public:
    virtual ~IUpgradable() = default;
    virtual void Upgrade() = 0;
};
