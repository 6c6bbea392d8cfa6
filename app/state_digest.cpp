/*
 * Folds the scene tree, the economy, the clock and the random generator into one 64-bit number,
 * and logs that number when areas unlock. The parts feed one running hash, so the order in which
 * they are added is part of the result. The log's listener only collects zone numbers while a step
 * runs; afterStep then turns them into entries.
 */
#include "app/state_digest.h"

#include "app/fnv_hash.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "game/core/damageable.h"
#include "game/core/game_manager.h"
#include "game/core/world_table.h"
#include "game/world/area.h"

namespace {

void hashTree(Fnv64& h, const engine::GameObject& o) {
    h.bytes(o.name());
    h.word(o.activeSelf() ? 1 : 0);
    h.vec(o.transform().localPosition());
    const glm::quat q = o.transform().localRotation();
    h.real(q.w);
    h.real(q.x);
    h.real(q.y);
    h.real(q.z);
    h.vec(o.transform().localScale());
    // The component and child counts go in too, so equal values grouped differently in the tree
    // still give a different sequence.
    h.word(o.components().size());
    for (const auto& component : o.components()) {
        h.word(component->enabled() ? 1 : 0);
        // Health changes long before anything moves or dies.
        if (const auto* target = dynamic_cast<const IDamageable*>(component.get())) h.real(target->CurrentHealth());
    }
    h.word(o.childCount());
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (const engine::GameObject* c = o.child(i)) hashTree(h, *c);
    }
}

void hashEconomy(Fnv64& h) {
    GameManager* manager = GameManager::GetInstance();
    if (!manager) {
        // Without a manager a single zero goes in, in place of the eight figures below.
        h.word(0);
        return;
    }
    const PlayerData& player = manager->GetPlayerData();
    for (const std::int64_t v : {std::int64_t{manager->GetCoinAmount()}, std::int64_t{manager->GetRadiationTokenAmount()},
                                 std::int64_t{manager->GetPlayerFragment()}, std::int64_t{manager->GetWeaponFragment()},
                                 std::int64_t{player.xp}, std::int64_t{player.currentXpLevel},
                                 std::int64_t{player.currentWorldId}, std::int64_t{player.currentAreaId}})
        h.word(static_cast<std::uint64_t>(v));
}

}  // namespace

std::uint64_t stateDigest(const engine::Engine& engine) {
    Fnv64 h;
    h.word(static_cast<std::uint64_t>(engine.time().frameCount()));
    h.real(engine.time().time());
    for (const engine::GameObject* root : engine.rootObjects()) hashTree(h, *root);
    hashEconomy(h);
    for (std::uint32_t s : engine::gameplayRandom().state()) h.word(s);
    return h.value;
}

StateHashLog::StateHashLog() {
    token_ = Area::OnAreaUnlocked.add([this](std::int32_t zone) { unlocked_.push_back(zone); });
}

// The listener captures this object, so it must be gone before the log is.
StateHashLog::~StateHashLog() { Area::OnAreaUnlocked.remove(token_); }

void StateHashLog::afterStep(engine::Engine& engine, std::int64_t frame) {
    if (unlocked_.empty()) return;
    const int scene = engine.scenes().activeSceneIndex();
    // Maps the scene range to worlds counted from 1: if sceneOf(1) were 3, scene 4 would give
    // world 2.
    const int world = scene >= worlds::sceneOf(1) && scene <= worlds::kLastScene ? scene - worlds::sceneOf(1) + 1 : 0;
    const std::uint64_t hash = stateDigest(engine);
    // Zones unlocked in the same step share one frame and one hash, as the digest is taken once
    // for the batch.
    for (int zone : unlocked_) entries_.push_back({world, zone, frame, hash});
    unlocked_.clear();
}
