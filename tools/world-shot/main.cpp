// Builds a world scene, lets it run a moment and writes what the main
// camera sees, drawn by the renderer, as a PNG. For reviewing authored
// worlds without playing them. The saves go to a scratch folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "engine/scene_links.h"
#include "engine/preferences.h"
#include "game/combat/player.h"
#include "engine/engine.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/screen.h"
#include "engine/static_reset.h"
#include "game/combat/camera_follow.h"
#include "game/combat/combat_pool.h"
#include "game/combat/turret.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/links/victory_popup_link.h"
#include "game/enemies/base_enemy.h"
#include "game/world/waypoint_follower.h"
#include "game/composition/game_scenes.h"
#include "game/core/save/save_load_manager.h"
#include "game/core/world_table.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building_area.h"
#include "game/combat/level_loss.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/ui_system.h"
#include "game/world/generator.h"
#include "game/combat/item.h"
#include "game/core/combat_events.h"
#include "game/screens/turret_unlock_popup.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/tutorials/token_taking_tutorial.h"
#include "game/world/enemy_base_site.h"
#include "game/world/turret_unlock_controller.h"
#include "platform/render/renderer.h"
#include "platform/window.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: world-shot [--scene N] [--area N] [--open-generators] [--unlock-area N] [--all-areas] "
                 "[--wait-on-pads] [--units [--poison] [--hero-near]] [--turrets LEVEL] [--won-zones N] [--hero-on-pad] [--win-zone [--weapon-screen]] [--lose] [--ui] [--tutorial-step N] [--distance F] [--frames N] [--size WxH] --out FILE.png\n");
    return 2;
}

// One standing copy of every unit kind in two rows before the camera's
// point, each just dissolved in. Returns where the guards stand.
glm::vec3 lineUpUnits(glm::vec3 centre) {
    glm::vec3 guards(0.0f);
    int guardCount = 0;
    const GameDatabase* db = GameData::Get();
    if (!db) return centre;
    std::vector<const EnemyKind*> kinds;
    for (const EnemyKind& kind : db->enemyKinds().all()) kinds.push_back(&kind);
    const int perRow = static_cast<int>((kinds.size() + 1) / 2);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        engine::GameObject* o = combat_pool::Take(kinds[i]->assetId);
        BaseEnemy* unit = o ? o->getComponent<BaseEnemy>() : nullptr;
        if (!unit) {
            std::fprintf(stderr, "no unit template %s\n", kinds[i]->assetId.c_str());
            continue;
        }
        const int row = static_cast<int>(i) / perRow;
        const int col = static_cast<int>(i) % perRow;
        const glm::vec3 at = centre + glm::vec3((static_cast<float>(col) - (perRow - 1) * 0.5f) * 4.0f, 0.0f, row * -5.0f);
        o->transform().setPosition(at);
        o->transform().setRotation(glm::quat(1, 0, 0, 0));
        if (kinds[i]->enemyClass == EnemyComponentKind::Guard) {
            unit->GuardSetup(at);
            guards += at;
            ++guardCount;
        } else {
            unit->Setup(nullptr);
            unit->shouldMove = false;
            if (WaypointFollower* w = unit->GetWaypointFollower()) w->IsStopped(true);
            unit->SwitchToIdle();
        }
    }
    return guardCount > 0 ? guards / static_cast<float>(guardCount) : centre;
}

// One turret of every kind at `level` in a row behind the camera's point,
// landed and active: with the unit line-up before them they fire.
void lineUpTurrets(glm::vec3 centre, int level) {
    const GameDatabase* db = GameData::Get();
    if (!db) return;
    const auto& kinds = db->turrets().all();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        engine::GameObject* o = combat_pool::Take(kinds[i].turretPrefab);
        Turret* turret = o ? o->getComponent<Turret>() : nullptr;
        if (!turret) {
            std::fprintf(stderr, "no turret template %s\n", kinds[i].turretPrefab.c_str());
            continue;
        }
        const float x = (static_cast<float>(i) - (static_cast<float>(kinds.size()) - 1.0f) * 0.5f) * 4.2f;
        o->transform().setPositionAndRotation(centre + glm::vec3(x, 0.0f, 6.0f), glm::quat(1, 0, 0, 0));
        TurretUnlockAreaData pad;
        pad.id = 100 + static_cast<std::int32_t>(i);
        turret->SetSpawnData(kinds[i], 0, pad);
        o->setActive(true);
        turret->RestoreAtLevel(level, 0);
    }
}

// Plays world 1's tutorial as a new player would, up to the moment step
// `step` shows: the tokens handed to the hero, the tutorial's turret pad and
// its free card, the attack pad, the tenth kill, the zone's base falling.
// The drone step is reached from a save of two won zones (set before the
// scene loads) and the next attack pad.
void playTutorialTo(engine::Engine& engine, int step) {
    Player* hero = engine.findFirstActive<Player>();
    const AreaController* areas = AreaController::GetInstance();
    if (!hero || !areas) return;
    auto seconds = [&engine](float s) { engine.runFrames(static_cast<int>(s * 60.0f)); };
    auto put = [&](const glm::vec3& at) {
        hero->transform().setPosition(at);
        seconds(0.1f);
    };
    auto attackPad = [areas]() -> BuildingArea* {
        Area* next = areas->GetCurrentLockArea();
        return next ? next->GetAttackArea() : nullptr;
    };
    if (step == TutorialManager::kPowerupShowStep) {
        seconds(1.0f);
        if (BuildingArea* pad = attackPad()) put(pad->transform().position());
        return;
    }
    seconds(1.0f);
    if (step == TutorialManager::kTokenTakingStep) return;
    std::vector<Item*> items;
    engine.findAllActive<Item>(items);
    for (Item* item : items) {
        if (item->perItemValue != TokenTakingTutorial::kTokenValue) continue;
        item->canCollect = false;
        hero->DropItemCollect(*item, item->perItemValue);
    }
    seconds(1.5f);
    std::vector<TurretUnlockController*> pads;
    areas->GetArea(0)->gameObject().getComponentsInChildren<TurretUnlockController>(pads, true);
    for (TurretUnlockController* pad : pads)
        if (pad->turretUnlockAreaData.id == Player::unlockableTurretDuringTut) put(pad->transform().position());
    if (step == TutorialManager::kTurretUnlockStep) return;
    seconds(3.0f);
    if (TurretUnlockPopup* offer = engine.findFirstActive<TurretUnlockPopup>(); offer && !offer->turretUnlockCards.empty())
        offer->turretUnlockCards.front()->OnCardPressed();
    put(glm::vec3(-2.0f, 0.0f, -8.0f));
    if (step == TutorialManager::kAttackStep) return;
    seconds(2.0f);
    if (BuildingArea* pad = attackPad()) put(pad->transform().position());
    seconds(4.0f);
    put(glm::vec3(2.0f, 0.0f, 12.0f));
    CombatEvents::WaveDeathCount.raise(10);
    if (step == TutorialManager::kEnemyBaseShowStep) return;
    seconds(5.0f);
    if (Area* next = areas->GetCurrentLockArea())
        for (const auto& b : std::vector(next->EnemyBases()))
            if (auto* damageable = dynamic_cast<IDamageable*>(b.get())) damageable->TakeDamage(damageable->CurrentHealth());
}

}  // namespace

// Every unit of the line-up that throws poison throws it at a spot before the line.
void throwPoison(engine::Engine& engine, glm::vec3 cameraAt) {
    std::vector<BaseEnemy*> all;
    engine.findAllActive<BaseEnemy>(all);
    for (BaseEnemy* unit : all) {
        if (!unit->shouldThrowPoison) continue;
        glm::vec3 spot = unit->transform().position();
        spot += glm::normalize(glm::vec3(cameraAt.x - spot.x, 0.0f, cameraAt.z - spot.z)) * 4.0f;
        engine::GameObject& target = engine.createObject("PoisonSpot");
        target.transform().setPosition(spot);
        unit->ShootPoison(target);
    }
}

int main(int argc, char** argv) {
    int scene = worlds::sceneOf(1), area = 0, width = 1280, height = 720;
    int frames = 240;      // after the set-up: domes rise, tweens settle
    int unlockArea = -1;   // conquered as in play: its cover dissolves
    float distance = 1.0f;  // of the camera from the area, in follow-camera offsets
    bool openGenerators = false;
    bool allAreas = false;
    bool waitOnPads = false;  // every shown pad's ring fills, as if the hero stood on it
    bool units = false;       // one of each unit kind stands before the camera
    bool poison = false;      // with --units: the poison throwers throw before the line, once they stand
    bool heroNear = false;    // with --units: the hero stands before the guards (they notice it, it fires)
    int turretLevel = 0;      // one turret of each kind at this level stands behind the units
    int wonZones = -1;        // as a save that has won this many zones
    bool heroOnPad = false;   // the hero waits on the next attack pad: the fight starts as in play
    bool winZone = false;     // the next zone's bases fall to the hero's damage: the victory screen follows
    bool weaponScreen = false;  // with the victory screen: its weapon exit is taken (the world's weapon screen)
    bool lose = false;        // the level is lost as when the hero falls: the lost screen opens
    bool drawUi = false;      // the interface (HUD, popups) over the scene, as the game draws it
    int tutorialStep = 0;     // world 1's tutorial played up to this step (else a save past the tutorial)
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--scene" && hasValue) scene = std::atoi(argv[++i]);
        else if (arg == "--area" && hasValue) area = std::atoi(argv[++i]);
        else if (arg == "--open-generators") openGenerators = true;
        else if (arg == "--all-areas") allAreas = true;
        else if (arg == "--wait-on-pads") waitOnPads = true;
        else if (arg == "--units") units = true;
        else if (arg == "--poison") poison = true;
        else if (arg == "--hero-near") heroNear = true;
        else if (arg == "--turrets" && hasValue) {
            turretLevel = std::atoi(argv[++i]);
            if (turretLevel < 1) return usage();
        }
        else if (arg == "--hero-on-pad") heroOnPad = true;
        else if (arg == "--win-zone") winZone = drawUi = true;
        else if (arg == "--weapon-screen") weaponScreen = winZone = drawUi = true;
        else if (arg == "--lose") lose = drawUi = true;
        else if (arg == "--ui") drawUi = true;
        else if (arg == "--tutorial-step" && hasValue) {
            tutorialStep = std::atoi(argv[++i]);
            if (tutorialStep < 1 || tutorialStep > TutorialManager::kPowerupShowStep) return usage();
            drawUi = true;
        }
        else if (arg == "--won-zones" && hasValue) wonZones = std::atoi(argv[++i]);
        else if (arg == "--distance" && hasValue) {
            distance = static_cast<float>(std::atof(argv[++i]));
            if (!(distance > 0.0f)) return usage();
        }
        else if (arg == "--frames" && hasValue) {
            frames = std::atoi(argv[++i]);
            if (frames < 0) return usage();
        } else if (arg == "--unlock-area" && hasValue) unlockArea = std::atoi(argv[++i]);
        else if (arg == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return usage();
        } else if (arg == "--out" && hasValue) out = argv[++i];
        else return usage();
    }
    if (out.empty()) return usage();

    platform::WindowConfig config;
    config.width = width;
    config.height = height;
    config.vsync = false;
    config.frameCapHz = 0.0;
    config.highDpi = false;
    std::string error;
    std::unique_ptr<platform::Window> window = platform::Window::open(config, &error);
    if (!window) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<platform::Renderer> renderer = platform::Renderer::create(window->isGles(), &error);
    if (!renderer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    const auto saves = std::filesystem::temp_directory_path() / "world-shot-saves";
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    engine::setDataFolderOverride(saves);
    SaveLoadManager::SetDataFolder(saves.string());
    if (wonZones >= 0) engine::preferences().setInt("LastUnlockedAreaID", wonZones);
    // A review of the world sees it past its tutorial unless it asks for a step.
    if (tutorialStep == 0) engine::preferences().setInt(TutorialManager::kTutorialFinishedKey, 1);
    if (tutorialStep == TutorialManager::kPowerupShowStep) {
        engine::preferences().setInt(TutorialManager::kTutorialIdKey, tutorialStep);
        engine::preferences().setInt("LastUnlockedAreaID", std::max(wonZones, 2));
    }
    engine::preferences().flush();
    int code = 0;
    {
        engine::Engine engine(std::make_unique<engine::FixedFrameClock>(1.0 / 60.0));
        registerGameScenes(engine, defaultAssetFolder());
        engine::RenderGatherSystem& gather = engine::RenderGatherSystem::of(engine);
        gather.setBuildsFrames(true);
        engine::Screen::setSize({static_cast<float>(width), static_cast<float>(height)});
        engine::UiScreen::setSize({static_cast<float>(width), static_cast<float>(height)});
        if (!engine.scenes().loadScene(scene)) {
            std::fprintf(stderr, "scene %d is not part of this build\n", scene);
            return 1;
        }
        engine.runFrames(3);
        const AreaController* areas = AreaController::GetInstance();
        if (openGenerators && areas) {
            for (const auto& a : areas->allAreas)
                for (const auto& g : a->Generators())
                    if (Generator* generator = g.get())
                        for (const RequiredItem& item : generator->GetBuildingData().unlockItemsAmount)
                            generator->OnBuildingUnlockAmountPay(item.itemType, item.itemAmount);
        }
        if (areas && unlockArea >= 0) {
            if (Area* conquered = areas->GetArea(unlockArea)) conquered->OnUnlocked();
            else std::fprintf(stderr, "area %d is not part of scene %d\n", unlockArea, scene);
        }
        // The game shows only the areas around the player; a review may want them all.
        if (allAreas && areas)
            for (const auto& a : areas->allAreas)
                if (Area* each = a.get()) each->SetChildrenActive(true);
        if (waitOnPads) {
            std::vector<BuildingArea*> pads;
            for (engine::GameObject* root : engine.rootObjects()) root->getComponentsInChildren<BuildingArea>(pads);
            for (BuildingArea* pad : pads)
                if (pad->waitTimeSlider) pad->StartWaitTimer({});
        }
        if (heroOnPad && areas) {
            Player* hero = engine.findFirstActive<Player>();
            Area* next = areas->GetCurrentLockArea();
            BuildingArea* pad = next ? next->GetAttackArea() : nullptr;
            if (hero && pad) hero->transform().setPosition(pad->transform().position());
            else std::fprintf(stderr, "no hero or no attack pad to stand on\n");
        }
        // Look at the chosen area from the follow camera's offset (with the
        // hero on a pad and no area named, the camera keeps following it).
        CameraFollow* camera = CameraFollow::GetInstance();
        if (camera && areas && areas->GetArea(area) && !(heroOnPad && area == 0) && tutorialStep == 0) {
            const glm::vec3 at = areas->GetArea(area)->transform().position();
            const glm::vec3 p = camera->transform().position();
            // The follow camera's offset, taken `distance` times as far back for a wider view.
            const glm::vec3 offset{camera->xOffset, p.y - at.y, camera->zOffset};
            camera->transform().setPosition(at + offset * distance);
            camera->stopCameraFollow = true;
            const glm::vec3 guards = units ? lineUpUnits(at) : at;
            if (turretLevel > 0) lineUpTurrets(at, turretLevel);
            // Before the guards, towards the camera: they notice it.
            if (units && heroNear)
                if (Player* hero = engine.findFirstActive<Player>()) hero->transform().setPosition(guards + glm::vec3(0.0f, 0.0f, -3.0f));
        }
        if (units && poison) {
            const int standing = std::min(frames, 72);  // dissolved in
            engine.runFrames(standing);
            frames -= standing;
            throwPoison(engine, camera ? camera->transform().position() : glm::vec3(0.0f));
        }
        if (winZone && areas) {
            AreaController* progression = AreaController::GetInstance();
            Area* next = progression ? progression->GetCurrentLockArea() : nullptr;
            if (next) {
                progression->OnAttackStarted();
                for (const auto& b : std::vector(next->EnemyBases()))
                    if (auto* damageable = dynamic_cast<IDamageable*>(b.get())) damageable->TakeDamage(damageable->CurrentHealth());
            } else {
                std::fprintf(stderr, "no zone left to win\n");
            }
        }
        if (lose) LevelLoss::Report();
        if (tutorialStep > 0) playTutorialTo(engine, tutorialStep);
        engine.runFrames(frames);
        if (weaponScreen) {
            if (WeaponPopupLink* weapons = engine::findLink<WeaponPopupLink>()) weapons->SetView(true);
            engine.runFrames(90);
        }
        if (drawUi) renderer->draw(gather.frame(), {window->drawableWidth(), window->drawableHeight()}, {&engine::UiSystem::of(engine).canvasList()});
        else renderer->draw(gather.frame(), {window->drawableWidth(), window->drawableHeight()});
        if (!renderer->writeScreenshot(out, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            code = 1;
        } else {
            std::printf("%s written (%dx%d)\n", out.c_str(), window->drawableWidth(), window->drawableHeight());
        }
    }
    SaveLoadManager::Reset();
    engine::resetStatics();
    std::filesystem::remove_all(saves);
    return code;
}
