/*
 * Holds several enemies under continuous beams and hurts them on one shared timer. Colliders
 * entering the trigger become candidates in potentialTargets; FindNearestTarget promotes the
 * nearest to targets, and Shoot takes beams from the pool for them, recorded with their colliders
 * in lasersAppointed. From then on update re-aims the beams every frame and deals the damage. When
 * an enemy leaves, dies or stops being live, it is taken out of the lists first and the search
 * runs afterwards, so that the freed place can be filled.
 */
#include "game/combat/inferno_turret.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/rotation.h"
#include "game/combat/combat_pool.h"
#include "game/core/damageable.h"
#include "game/services/audio_manager.h"

// ---- beam ----

void Laser::describeFields(engine::ComponentFields<Laser>& f) {
    f.field("hitEffect", &Laser::hitEffect)
        .field("lineRenderer", &Laser::lineRenderer)
        .field("mainTextureLength", &Laser::mainTextureLength)
        .field("noiseTextureLength", &Laser::noiseTextureLength);
}

void Laser::awake() {
    std::vector<engine::ParticleSystem*> found;
    gameObject().getComponentsInChildren<engine::ParticleSystem>(found, true);
    effects.clear();
    for (engine::ParticleSystem* p : found) effects.emplace_back(p);
    if (engine::LineRenderer* line = lineRenderer.get()) {
        // SetLinePosition hands over world points and writes indices 0 and 1, so the line must be
        // in world space and hold two positions beforehand.
        line->useWorldSpace = true;
        line->setPositionCount(2);
    }
}

void Laser::SetLinePosition(glm::vec3 start, glm::vec3 end) {
    if (engine::LineRenderer* line = lineRenderer.get()) {
        line->setPosition(0, start);
        line->setPosition(1, end);
    }
    if (engine::ParticleSystem* hit = hitEffect.get()) hit->transform().setPosition(end);
    // This runs every frame for a live beam; starting only the stopped effects keeps the running
    // ones from being restarted.
    for (const auto& e : effects)
        if (engine::ParticleSystem* p = e.get(); p && !p->isPlaying()) p->play(false);
    // Texture lengths grow with the beam: at a mainTextureLength of 1, a beam 4 units long gives
    // length.x = 4.
    const float distance = glm::length(end - transform().position());
    length.x = mainTextureLength * distance;
    length.z = noiseTextureLength * distance;
}

// ---- turret ----

void InfernoTurret::describeFields(engine::ComponentFields<InfernoTurret>& f) {
    describeTurretFields(f);
    f.field("laser", &InfernoTurret::laser);
}

void InfernoTurret::visitHandles(engine::HandleVisitor& v) {
    Turret::visitHandles(v);
    engine::visitAll(v, targets);
    for (auto& [collider, beam] : lasersAppointed) {
        collider.accept(v);
        beam.accept(v);
    }
}

void InfernoTurret::awake() {
    Turret::awake();
    targets.reserve(8);
    lasersAppointed.reserve(8);
}

void InfernoTurret::onDisable() {
    ReturnAllBeams();
    Turret::onDisable();
}

// Kept from going negative because FindNearestTarget casts it to std::size_t, where -1 would
// become a huge limit.
std::int32_t InfernoTurret::MaxTargets() const { return std::max(0, turretSpawnData.MaxTargetsForLevel(currentLevel)); }

bool InfernoTurret::Accepts(const engine::Collider& collider) const {
    return collider.gameObject().getComponentInParent<IEnemy>() != nullptr;
}

void InfernoTurret::onTriggerEnter(engine::Collider& other) {
    if (!Accepts(other) || !IsLiveTurretTarget(other.gameObject())) return;
    for (const auto& entry : potentialTargets)
        if (entry.get() == &other) return;
    potentialTargets.emplace_back(&other);
    isShooting = false;
    FindNearestTarget();
}

void InfernoTurret::onTriggerExit(engine::Collider& other) {
    std::erase_if(potentialTargets, [&other](const engine::Handle<engine::Collider>& h) { return h.get() == &other; });
    const engine::ObjectHandle enemy(other.gameObject());
    // Candidates are colliders but targets are game objects, so the exit is matched against each
    // list in its own way. The target goes before the search, which adds only below the limit.
    if (std::find(targets.begin(), targets.end(), enemy) != targets.end()) {
        std::erase(targets, enemy);
        ReturnBeam(&other);
        FindNearestTarget();
    }
    ReturnBeam(&other);
}

void InfernoTurret::EnemyDeathResponse(engine::GameObject& enemy) {
    // Dropping comes first: it frees the place and keeps the search from choosing the dying enemy
    // again.
    DropTarget(enemy);
    FindNearestTarget();
}

void InfernoTurret::DropTarget(const engine::GameObject& enemy) {
    const auto isEnemy = [&enemy](const engine::Collider* c) {
        return c && (&c->gameObject() == &enemy || c->gameObject().isChildOf(enemy));
    };
    for (const auto& [collider, beam] : lasersAppointed)
        if (isEnemy(collider.get())) combat_pool::Return(beam.get());
    std::erase_if(lasersAppointed, [&isEnemy](const auto& entry) { return isEnemy(entry.first.get()) || !entry.first.get(); });
    std::erase_if(potentialTargets, [&isEnemy](const engine::Handle<engine::Collider>& h) { return !h.get() || isEnemy(h.get()); });
    std::erase_if(targets, [&enemy](const engine::ObjectHandle& h) {
        const engine::GameObject* o = h.get();
        return !o || o == &enemy || o->isChildOf(enemy);
    });
}

bool InfernoTurret::HasBeam(const engine::Collider* collider) const {
    return std::any_of(lasersAppointed.begin(), lasersAppointed.end(),
                       [collider](const auto& entry) { return entry.first.get() == collider; });
}

void InfernoTurret::ReturnBeam(const engine::Collider* collider) {
    for (auto it = lasersAppointed.begin(); it != lasersAppointed.end(); ++it) {
        if (it->first.get() != collider) continue;
        combat_pool::Return(it->second.get());
        // Erasing invalidates the iterator, so the loop must end here. One match is enough, since
        // Shoot gives no collider a second beam.
        lasersAppointed.erase(it);
        return;
    }
}

// Empties the beams and targets but leaves potentialTargets, so a later search can still choose
// from the enemies listed there.
void InfernoTurret::ReturnAllBeams() {
    for (const auto& [collider, beam] : lasersAppointed) combat_pool::Return(beam.get());
    lasersAppointed.clear();
    targets.clear();
    SetBeamSound(false);
}

void InfernoTurret::SetBeamSound(bool on) const {
    AudioSource* source = audioSource.get();
    const AudioManager* audio = AudioManager::GetInstance();
    // Without an AudioManager, sound counts as allowed.
    if (!source || (audio && !audio->IsSfxPlayable())) return;
    // Each search that ends with targets asks for the sound again; the isPlaying test keeps the
    // running loop from restarting.
    if (on && !source->isPlaying()) {
        source->setLoop(true);
        source->play();
    } else if (!on && source->isPlaying()) {
        source->stop();
    }
}

void InfernoTurret::FindNearestTarget() {
    if (!CanFire()) return;
    // The distance function below dereferences each handle unchecked, so it relies on the pruning
    // to leave no expired ones.
    PrunePotentialTargets();
    const auto limit = static_cast<std::size_t>(MaxTargets());
    // Targets already held are kept, even when a nearer enemy arrives; only free places are
    // filled.
    if (targets.size() < limit) {
        // Nearest first, ties in list order (an insertion sort: no allocation).
        const glm::vec3 here = transform().position();
        const auto distance = [&here](const engine::Handle<engine::Collider>& h) {
            return glm::length(h.get()->gameObject().transform().position() - here);
        };
        for (std::size_t i = 1; i < potentialTargets.size(); ++i) {
            // The strict comparison keeps ties in order: distances 5, 3, 3 become 3, 5, 3 and then
            // 3, 3, 5, with the first 3 still ahead of the second.
            for (std::size_t j = i; j > 0 && distance(potentialTargets[j]) < distance(potentialTargets[j - 1]); --j)
                std::swap(potentialTargets[j], potentialTargets[j - 1]);
        }
        // With a limit of 3, candidates A, B, C, D by distance and C already held, A and B are
        // added and the loop ends with D left out.
        for (std::size_t i = 0; i < potentialTargets.size() && i < limit && targets.size() < limit; ++i) {
            const engine::ObjectHandle enemy(potentialTargets[i].get()->gameObject());
            if (std::find(targets.begin(), targets.end(), enemy) == targets.end()) targets.push_back(enemy);
        }
    }
    if (!targets.empty()) {
        Shoot();
        SetBeamSound(true);
    } else {
        SetBeamSound(false);
    }
}

void InfernoTurret::Shoot() {
    engine::GameObject* point = ShootPoint(0);
    if (!point || targets.empty()) {
        SetBeamSound(false);
        return;
    }
    for (const engine::ObjectHandle& enemy : targets) {
        engine::GameObject* unit = enemy.get();
        engine::Collider* collider = unit ? unit->getComponent<engine::Collider>() : nullptr;
        if (!collider || HasBeam(collider)) continue;
        engine::GameObject* beam = combat_pool::Take(laser.id);
        Laser* line = beam ? beam->getComponent<Laser>() : nullptr;
        if (!line) {
            if (beam) combat_pool::Return(beam);
            continue;
        }
        beam->setParent(point, false);
        // The beam sits exactly at the shoot point, so the distance SetLinePosition measures from
        // the beam's own transform is the length of the line.
        beam->transform().setLocalPosition(glm::vec3(0.0f));
        lasersAppointed.emplace_back(engine::Handle<engine::Collider>(collider), engine::ObjectHandle(*beam));
        const glm::vec3 end = collider->closestPoint(point->transform().position());
        line->SetLinePosition(point->transform().position(), end);
        // A target touching the shoot point gives a direction of almost zero length, which cannot
        // define a forward axis.
        if (glm::length(end - beam->transform().position()) > 1e-4f) beam->transform().setForward(end - beam->transform().position());
        beam->setActive(true);
    }
}

void InfernoTurret::update() {
    if (!CanFire()) {
        if (!lasersAppointed.empty() || !targets.empty()) ReturnAllBeams();
        return;
    }
    // A target that stopped being live (pooled without a death notice) goes.
    bool lost = false;
    for (std::size_t i = targets.size(); i-- > 0;) {
        const engine::GameObject* o = targets[i].get();
        if (o && IsLiveTurretTarget(*o)) continue;
        // An object still reachable is cleared from all three lists; an expired handle has nothing
        // to match by, so only its own entry goes.
        if (o) DropTarget(*o);
        else targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
        lost = true;
    }
    if (lost) FindNearestTarget();
    if (targets.empty()) return;
    engine::GameObject* point = ShootPoint(0);
    if (point) {
        const glm::vec3 start = point->transform().position();
        for (const auto& [collider, beam] : lasersAppointed) {
            engine::Collider* c = collider.get();
            engine::GameObject* b = beam.get();
            Laser* line = b ? b->getComponent<Laser>() : nullptr;
            if (!c || !line) continue;
            const glm::vec3 end = c->closestPoint(start);
            line->SetLinePosition(start, end);
            if (glm::length(end - b->transform().position()) > 1e-4f) b->transform().setForward(end - b->transform().position());
            // Turning the beam also swings whatever is attached to it, so the end points and the
            // hit effect are set once more.
            line->SetLinePosition(start, end);
        }
    }
    currentFireRate += engine().time().deltaTime();
    if (currentFireRate < CurrentStats().fireRate) return;
    // The overshoot is dropped: at a fireRate of 0.5 and frames of 0.2 s, damage falls on the
    // third frame, at 0.6 s, and the next period starts from zero.
    currentFireRate = 0.0f;
    const float damage = CurrentStats().damage;
    ++shotsFired;  // a damage tick counts as its shot
    // Damage may kill a unit, whose death notice edits `targets`: walk a
    // count taken before, re-checking each index.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        engine::GameObject* o = targets[i].get();
        IDamageable* victim = o ? o->getComponentInParent<IDamageable>() : nullptr;
        if (victim && victim->CurrentHealth() > 0.0f) victim->TakeDamage(damage);
    }
}
