#pragma once
// A heavy fight in world 1, headless, for the fight benchmark and its smoke
// test: the real scene file (hero, payload, walls, pads, the wave manager),
// with copies of the scene's first enemy base standing on a ring around the
// payload, each running its wave loop with the game's unit templates and
// sending them down a path onto the payload; the units walk, take their
// places round it and attack. Shots of the game's bullet template fly from
// points around the fight at the units (as turrets would fire them), topped
// up to a fixed count every frame, so units die through the real damage,
// death and reward path and the bases spawn their replacements. The hero,
// standing by, and the payload fire on their own.
//
// The bases pause spawning while the fight holds its full count of units
// (their spawn override) and go on below it, so the numbers hold steady.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/path_component.h"
#include "engine/random.h"
#include "engine/scene_render/screen.h"
#include "engine/static_reset.h"
#include "engine/template_library.h"
#include "engine/ui/input.h"
#include "engine/ui/ui_system.h"
#include "game/combat/combat_pool.h"
#include "game/combat/health_manager.h"
#include "game/combat/player.h"
#include "game/combat/player_base.h"
#include "game/combat/projectile.h"
#include "game/combat/shoot_controller.h"
#include "game/combat/animation_controller.h"
#include "game/combat/movement_controller.h"
#include "game/composition/game_scenes.h"
#include "game/core/save/save_load_manager.h"
#include "game/enemies/base_enemy.h"
#include "game/enemies/enemy_base.h"
#include "game/services/audio_services_setup.h"
#include "game/services/feedback_devices.h"
#include "game/services/sound_bank.h"

namespace bench_support {

struct HeavyFightSize {
    int units = 1000;
    int bases = 20;
    int projectiles = 500;
};

class HeavyFight {
public:
    static constexpr int kWorld1Scene = 3;
    static constexpr float kBaseRing = 26.0f;   // bases stand this far from the payload
    static constexpr float kMuzzleRing = 14.0f; // shots leave from this far
    static constexpr int kMuzzles = 12;
    static constexpr int kTargetsPerBase = 6;
    static constexpr float kShotSpeed = 18.0f;
    static constexpr float kShotDamage = 3.0f;  // a zombie takes ten
    static constexpr const char* kShotTemplate = "assault-rifle-bullet";

    explicit HeavyFight(HeavyFightSize size, const std::filesystem::path& saves) : size_(size), saves_(saves) {
        std::filesystem::remove_all(saves_);
        std::filesystem::create_directories(saves_);
        engine::setDataFolderOverride(saves_);
        SaveLoadManager::SetDataFolder(saves_.string());
        engine::seedRandom(7);
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
        engine::Engine& e = *engine_;
        FeedbackDevices::installRecordingAudio().setKeepsCalls(false);
        FeedbackDevices::installRecordingHaptics();
        engine::UiSystem::of(e);
        registerGameScenes(e, defaultAssetFolder());
        createAudioManager(e, audioSetupFrom(SoundBank::silent()));
        createVibrationManager(e);
        e.scenes().loadScene(kWorld1Scene);
        step();
        step();
        placeFight();
    }

    ~HeavyFight() {
        engine_.reset();
        SaveLoadManager::Reset();
        engine::clearDataFolderOverride();
        engine::resetStatics();
        std::error_code ec;
        std::filesystem::remove_all(saves_, ec);
    }

    HeavyFight(const HeavyFight&) = delete;
    HeavyFight& operator=(const HeavyFight&) = delete;

    engine::Engine& engine() { return *engine_; }

    // One frame of the fight: the harness's shots and spawn pause, then the
    // game's own step.
    void step() {
        if (!bases_.empty()) {
            holdUnitCount();
            topUpShots();
        }
        engine::feedInput(*engine_, idle_);
        engine_->step();
    }

    // Units the bases have out (walking or fighting; dying ones excluded).
    int units() const {
        std::size_t n = 0;
        for (const auto& b : bases_)
            if (const EnemyBase* base = b.get()) n += base->enemies.size();
        return static_cast<int>(n);
    }
    int shotsInFlight() const {
        int n = 0;
        for (const auto& s : shots_)
            if (const engine::GameObject* o = s.get(); o && o->activeInHierarchy()) ++n;
        return n;
    }
    int bases() const { return static_cast<int>(bases_.size()); }
    std::int64_t kills() const { return kills_; }
    std::int32_t heroShots() const { return hero_ && hero_->shooter() ? hero_->shooter()->shotsFired : 0; }
    std::int32_t payloadShots() const {
        const PlayerBase* payload = PlayerBase::Instance();
        return payload ? payload->shotsFired : 0;
    }
    glm::vec3 center() const { return center_; }

private:
    struct Hero {
        engine::Handle<Player> player;
        ShootController* shooter() const {
            Player* p = player.get();
            return p ? p->gameObject().getComponent<ShootController>() : nullptr;
        }
    };

    void placeFight() {
        engine::Engine& e = *engine_;
        Player* player = e.findFirstActive<Player>();
        PlayerBase* payload = PlayerBase::Instance();
        if (!player || !payload) throw std::runtime_error("world 1 has no hero or no payload");
        hero_ = std::make_unique<Hero>();
        hero_->player = player;
        // The fight gathers on the payload, the hero beside it; both hold
        // out through the whole fight.
        center_ = payload->transform().position();
        player->transform().setPosition(center_ + glm::vec3(3.0f, 0.0f, 3.0f));
        if (HealthManager* health = player->gameObject().getComponent<HealthManager>()) {
            health->_maxHealth = 1e12f;
            health->_currentHealth = 1e12f;
        }
        payload->currentHealth = 1e12f;
        std::vector<EnemyBase*> found;
        e.findAllActive<EnemyBase>(found);
        if (found.empty()) throw std::runtime_error("world 1 has no enemy base");
        engine::GameObject& model = found.front()->gameObject();
        std::vector<WaveData> waves = fightWaves();
        for (int i = 0; i < size_.bases; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(size_.bases);
            const glm::vec3 at = center_ + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * kBaseRing;
            engine::GameObject& copy = e.instantiate(model, at, glm::angleAxis(a + 3.14159265f, glm::vec3(0, 1, 0)));
            copy.setActive(true);
            EnemyBase* base = copy.getComponent<EnemyBase>();
            if (!base) continue;
            if (engine::PathComponent* path = base->path.get()) {
                // From the base straight onto the payload, in the path's own space.
                const glm::mat4 toLocal = glm::inverse(path->transform().localToWorldMatrix());
                const glm::vec3 from = base->spawnPoint.get() ? base->spawnPoint.get()->transform().position() : at;
                std::vector<glm::vec3> points;
                for (float t : {0.0f, 0.5f, 1.0f})
                    points.emplace_back(toLocal * glm::vec4(glm::mix(from, center_, t), 1.0f));
                path->setLocalPoints(std::move(points), false);
            }
            base->perWaveDelay = 0.5f;
            base->SetWaves(waves);
            base->ActivateSpawnRoutine();
            bases_.emplace_back(base);
        }
        // The scene's own bases stand down: the fight is the ring's, and a
        // scene base shot down would win its zone and end the fight.
        for (EnemyBase* base : found) base->gameObject().setActive(false);
        for (int i = 0; i < kMuzzles; ++i) {
            const float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / kMuzzles;
            muzzles_.push_back(center_ + glm::vec3(std::sin(a) * kMuzzleRing, 1.0f, std::cos(a) * kMuzzleRing));
        }
        shots_.reserve(static_cast<std::size_t>(size_.projectiles) * 2);
        targets_.reserve(static_cast<std::size_t>(size_.units) * 2);
        BaseEnemy::OnEnemyDeath.add([this](BaseEnemy&) { ++kills_; });
    }

    // The game's unit kinds in a long wave, a boss now and then; spawned
    // fast so the fight fills quickly and keeps its count.
    std::vector<WaveData> fightWaves() const {
        WaveData w;
        w.assetId = "heavy-fight";
        w.spawnInterval = 0.1f;
        w.spawnIntervalMin = 0.1f;
        // No blasters: one bursting in the crowd round the payload takes
        // every unit near it (as in the game), and the fight would not hold
        // its count.
        for (const char* kind : {"zombie-walker", "zombie-runner", "poison-thrower", "cave-crawler"})
            if (engine::templates().has(kind)) w.enemies.push_back(EnemySpawnData{kind, 200});
        if (engine::templates().has("brute-boss")) w.boss.push_back("brute-boss");
        w.spawnAfter = 400;
        return {w};
    }

    void holdUnitCount() {
        const bool full = units() >= size_.units;
        for (const auto& b : bases_)
            if (EnemyBase* base = b.get()) full ? base->StopEnemySpawn() : base->StartEnemySpawn();
    }

    void topUpShots() {
        std::erase_if(shots_, [](const engine::ObjectHandle& h) {
            const engine::GameObject* o = h.get();
            return !o || !o->activeInHierarchy();
        });
        int missing = size_.projectiles - static_cast<int>(shots_.size());
        if (missing <= 0) return;
        // The defence fires at the units that came first (each base's
        // oldest few), so hits gather on them and they fall.
        targets_.clear();
        for (const auto& b : bases_)
            if (const EnemyBase* base = b.get()) {
                int taken = 0;
                for (const engine::ObjectHandle& u : base->enemies) {
                    if (taken == kTargetsPerBase) break;
                    if (engine::GameObject* o = u.get(); o && o->activeInHierarchy()) {
                        targets_.push_back(o);
                        ++taken;
                    }
                }
            }
        if (targets_.empty()) return;
        engine::Random& random = engine::gameplayRandom();
        for (; missing > 0; --missing) {
            engine::GameObject* target = targets_[static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(targets_.size())))];
            engine::GameObject* shot = combat_pool::Take(kShotTemplate);
            Projectile* projectile = shot ? shot->getComponent<Projectile>() : nullptr;
            if (!projectile) return;
            const glm::vec3 from = muzzles_[static_cast<std::size_t>(nextMuzzle_++ % kMuzzles)];
            shot->transform().setPositionAndRotation(from, glm::quat(1, 0, 0, 0));
            shot->setActive(true);
            projectile->Initialize(kShotSpeed, projectile->impactParticlePrefab, kShotDamage, false);
            projectile->SetTarget(target, true);
            shots_.emplace_back(*shot);
        }
    }

    HeavyFightSize size_;
    std::filesystem::path saves_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Hero> hero_;
    glm::vec3 center_{0.0f};
    std::vector<engine::Handle<EnemyBase>> bases_;
    std::vector<glm::vec3> muzzles_;
    std::vector<engine::ObjectHandle> shots_;
    std::vector<engine::GameObject*> targets_;
    engine::InputState idle_ = [] {
        engine::InputState s;
        s.drawableSize = glm::ivec2(engine::Screen::kDefaultSize);
        return s;
    }();
    std::int64_t kills_ = 0;
    int nextMuzzle_ = 0;
};

}  // namespace bench_support
