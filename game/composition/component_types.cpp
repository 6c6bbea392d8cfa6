/*
 * Fills the engine's component registry with the game's enums, physics layer names and component
 * types, each under a text name. registerGameComponentTypes() is the entry point and works in a
 * fixed order: engine types, enums through addEnums(), layers, then one add call for each
 * component type. The enum helpers turn an EnumInfo description into pairs of name and value, so
 * the value names come from there and are not repeated here. The registry is the shared state that
 * every step adds to; this code keeps nothing of its own.
 */
#include "game/composition/component_types.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/layers.h"
#include "game/combat/animation_controller.h"
#include "game/combat/camera_facing.h"
#include "game/combat/camera_follow.h"
#include "game/combat/game_layers.h"
#include "game/combat/health_manager.h"
#include "game/combat/ui_force_field_timer.h"
#include "game/combat/ui_health_bar.h"
#include "game/combat/item.h"
#include "game/combat/movement_controller.h"
#include "game/combat/player.h"
#include "game/combat/player_base.h"
#include "game/combat/player_trigger_interaction.h"
#include "game/combat/pooled_lifetime.h"
#include "game/combat/projectile.h"
#include "game/combat/shoot_controller.h"
#include "game/combat/inferno_turret.h"
#include "game/combat/turret_kinds.h"
#include "game/core/authored/authored_types.h"
#include "game/core/game_manager.h"
#include "game/core/mobile_notification_controller.h"
#include "game/powerups/drone.h"
#include "game/powerups/frenzy_bomb.h"
#include "game/powerups/frenzy_ui.h"
#include "game/powerups/meteor_swarm.h"
#include "game/powerups/powerup_card.h"
#include "game/powerups/powerup_controller.h"
#include "game/enemies/enemy_base.h"
#include "game/enemies/enemy_blast.h"
#include "game/enemies/enemy_kinds.h"
#include "game/enemies/guard.h"
#include "game/enemies/guard_ring.h"
#include "game/enemies/poison.h"
#include "game/enemies/random_movement_in_circle.h"
#include "game/enemies/wave_manager.h"
#include "game/services/internet_checker.h"
#include "game/screens/game_scene_ui_controller.h"
#include "game/screens/hud_warnings.h"
#include "game/screens/lost_popup.h"
#include "game/screens/reward_card.h"
#include "game/screens/victory_popup.h"
#include "game/services/flying_object.h"
#include "game/services/flyobject_manager.h"
#include "game/services/popup_base.h"
#include "game/screens/chest_screens.h"
#include "game/screens/free_rewards_panel.h"
#include "game/screens/notification_banner.h"
#include "game/screens/player_upgrade_popup.h"
#include "game/screens/skill_tree_screen.h"
#include "game/screens/weapon_popup.h"
#include "game/screens/model_showcase.h"
#include "game/services/toast_message_manager.h"
#include "game/services/pooled_effects.h"
#include "game/services/shake_on_trigger.h"
#include "game/services/transition_manager.h"
#include "game/tutorials/fight_tutorials.h"
#include "game/tutorials/powerup_show_tutorial.h"
#include "game/tutorials/token_taking_tutorial.h"
#include "game/tutorials/turret_unlock_tutorial.h"
#include "game/tutorials/tutorial_manager.h"
#include "game/tutorials/tutorial_message.h"
#include "game/services/ui_manager.h"
#include "game/tutorials/menu_tutorials.h"
#include "game/tutorials/tutorial_pointer.h"
#include "game/screens/bottom_hud.h"
#include "game/screens/game_scene_ui_controller.h"
#include "game/screens/loading_scene_controller.h"
#include "game/screens/main_menu_controller.h"
#include "game/screens/middle_panel.h"
#include "game/screens/settings_popup.h"
#include "game/screens/turret_cards.h"
#include "game/screens/turret_unlock_popup.h"
#include "game/ui/hero_hud.h"
#include "game/ui/top_hud.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building_area.h"
#include "game/world/drop_area_trigger.h"
#include "game/world/enemy_base_site.h"
#include "game/world/generator.h"
#include "game/world/navigation_controller.h"
#include "game/world/navigation_path.h"
#include "game/world/toxic_area.h"
#include "game/world/turret_unlock_controller.h"
#include "game/world/turret_upgrade_controller.h"
#include "game/world/waypoint_follower.h"
#include "game/world/world_controller.h"

namespace {

// Relies on EnumInfo<E> for the type's name, its value names in order and its first value. The
// numbers are counted up from that first value, so the enum must have no gaps: a skipped number
// would put each later name on the wrong value.
template <class E> void addEnum(engine::ComponentRegistry& registry) {
    std::vector<std::pair<std::string, std::int64_t>> values;
    for (std::size_t i = 0; i < EnumInfo<E>::names.size(); ++i) {
        // With a first value of -1 and three names, the pairs get -1, 0 and 1. The index is cast
        // to a signed type before the sum, so a negative start stays negative.
        values.emplace_back(std::string(EnumInfo<E>::names[i]), EnumInfo<E>::first + static_cast<std::int64_t>(i));
    }
    registry.addEnum(std::string(EnumInfo<E>::typeName), std::move(values));
}

// The fold over the comma operator calls addEnum once for each listed type, from left to right,
// and an empty list does nothing.
template <class... Es> void addEnums(engine::ComponentRegistry& registry) { (addEnum<Es>(registry), ...); }

}  // namespace

void registerGameComponentTypes() {
    engine::ComponentRegistry& registry = engine::componentRegistry();
    engine::registerEngineComponentTypes(registry);
    // An enum listed here needs an EnumInfo with typeName, names and first, or the build fails.
    // One left out still compiles, but this function then does not register its names.
    addEnums<ITEM_TYPE, BUILDING_TYPE, BUILDING_UNLOCK_STATE, BUILDING_AREA_TYPE, VisualStyle, VisualAnimationStyle,
             TURRET_TYPE, PlayerState, EnemyType, EnemyActionArea, WalkStyle, POWERUP_TYPE, WEAPON_RANK,
             SKILL_TREE_TYPE, SKILL_TREE_ATTRIBUTE_TYPE, CHEST_TYPE, REWARD_TYPE, NotificationType, SCENES, UI_VIEW,
             PopUpMenuTypes, ChestPopupState, Sound>(registry);
    // The game's physics layers, by name, before any field names one.
    game_layers::Define();
    // Has to follow Define(), which sets up the layers whose names are passed on here. The
    // mortar's targetLayer, exposed as a LayerSet, is one field that deals in layers.
    engine::registerLayerNames(registry);
    // Each type's fields are declared in its class (describeFields).
    // core
    registry.add<GameManager>("GameManager");
    // The template argument picks the C++ type and the string is the name it goes under. The
    // compiler does not check one against the other, so a mistyped name still builds.
    registry.add<MobileNotificationController>("MobileNotificationController");
    // services
    registry.add<Ostrel::Utils::ShakeOnTrigger>("ShakeOnTrigger");
    // A type inside a namespace goes in under its last name alone, so the C++ qualifier can change
    // with no change to the text name.
    registry.add<Ostrel::InternetManager>("InternetManager");
    registry.add<DisposableParticles>("DisposableParticles");
    registry.add<UiManager>("UiManager");
    registry.add<TransitionManager>("TransitionManager");
    registry.add<SceneStarter>("SceneStarter");
    registry.add<PopupBase>("PopupBase");
    registry.add<Pellan::Model::FlyingObject>("FlyingObject");
    registry.add<FlyobjectManager>("FlyobjectManager");
    registry.add<ToastMessageManager>("ToastMessageManager");
    // world
    registry.add<WorldController>("WorldController");
    registry.add<AreaController>("AreaController");
    registry.add<Area>("Area");
    registry.add<Generator>("Generator");
    // EnemyBaseSite here and EnemyBase in the enemies group are two types with a header each, so
    // one entry does not stand in for the other.
    registry.add<EnemyBaseSite>("EnemyBaseSite");
    registry.add<BuildingArea>("BuildingArea");
    registry.add<ToxicArea>("ToxicArea");
    registry.add<DropAreaTrigger>("DropAreaTrigger");
    // WaitRing and WorldLabel have no header of their own name above; they come in with other
    // includes, so removing an include that looks unused can break these lines.
    registry.add<WaitRing>("WaitRing");
    registry.add<WorldLabel>("WorldLabel");
    registry.add<NavigationController>("NavigationController");
    registry.add<NavigationPath>("NavigationPath");
    registry.add<WaypointFollower>("WaypointFollower");
    // Its header sits under game/combat although the entry is in the world group: the groups sort
    // the calls for the reader and do not mirror the folders.
    registry.add<PlayerBase>("PlayerBase");
    registry.add<TurretUnlockController>("TurretUnlockController");
    registry.add<TurretUpgradeController>("TurretUpgradeController");
    // combat
    registry.add<Player>("Player");
    registry.add<MovementController>("MovementController");
    registry.add<AnimationController>("AnimationController");
    registry.add<HealthManager>("HealthManager");
    // Its fields are those of the base WorldHealthBar, described first, plus drainRate.
    registry.add<UIHealthBar>("UIHealthBar");
    // Only height and color are described as fields; the count, the penalty time and the text are
    // run-time state and stay out.
    registry.add<UIForceFieldTimer>("UIForceFieldTimer");
    registry.add<PlayerTriggerInteractionController>("PlayerTriggerInteractionController");
    // Here the two names differ: class ShootController is registered as PlayerShooterController.
    // Changing the string to match the class would leave whatever uses the registered name without
    // its type.
    registry.add<ShootController>("PlayerShooterController");
    registry.add<GunController>("GunController");
    registry.add<Gun>("Gun");
    registry.add<PlayerAnimEventHandler>("PlayerAnimEventHandler");
    registry.add<PlayerRangeTriggerInteraction>("PlayerRangeTriggerInteraction");
    registry.add<Item>("Item");
    registry.add<Projectile>("Projectile");
    registry.add<MissileProjectile>("MissileProjectile");
    // MortarTurret asks the object it takes from the pool for this very component and returns the
    // object unfired without it, so a plain Projectile will not serve.
    registry.add<MortarProjectile>("MortarProjectile");
    registry.add<PlasmaProjectile>("PlasmaProjectile");
    registry.add<PooledLifetime>("PooledLifetime");
    registry.add<CameraFollow>("CameraFollow");
    registry.add<UILookAtCamera>("UILookAtCamera");
    // Each turret kind has an entry of its own, and the shared base Turret has none in this
    // function. The kinds declared in turret_kinds.h take their common fields from
    // describeTurretFields, so a field added there reaches them with no change here.
    registry.add<CannonTurret>("CannonTurret");
    registry.add<MachineGunTurret>("MachineGunTurret");
    registry.add<MissileTurret>("MissileTurret");
    registry.add<AirCanonTurret>("AirCanonTurret");
    registry.add<InfernoTurret>("InfernoTurret");
    registry.add<PlasmaTurret>("PlasmaTurret");
    registry.add<MortarTurret>("MortarTurret");
    registry.add<Laser>("Laser");
    // enemies
    registry.add<Zombie>("Zombie");
    registry.add<CaveCrawler>("CaveCrawler");
    registry.add<BossEnemy>("BossEnemy");
    registry.add<Guard>("Guard");
    registry.add<AnimationEventHandler>("AnimationEventHandler");
    registry.add<GuardRing>("GuardRing");
    registry.add<EnemyBlast>("EnemyBlast");
    registry.add<RandomMovementInCircle>("RandomMovementInCircle");
    registry.add<PoisonProjectile>("PoisonProjectile");
    registry.add<PoisonDropObject>("PoisonDropObject");
    registry.add<PoisonDropSplash>("PoisonDropSplash");
    registry.add<EnemyBase>("EnemyBase");
    registry.add<WaveManager>("WaveManager");

    // The power-ups. The strings keep the uneven capitals of the class names, PowerUpController
    // beside PowerupCard, so copy them letter for letter.
    registry.add<PowerUpController>("PowerUpController");
    registry.add<PowerupCard>("PowerupCard");
    registry.add<FrenzyUI>("FrenzyUI");
    registry.add<DroneShooter>("DroneShooter");
    registry.add<DroneController>("DroneController");
    registry.add<DroneFollower>("DroneFollower");
    registry.add<FrenzyBomb>("FrenzyBomb");
    registry.add<MeteorSwarmScript>("MeteorSwarmScript");
    registry.add<Meteor>("Meteor");
    // screens
    registry.add<LoadingSceneController>("LoadingSceneController");
    registry.add<MainmenuUiController>("MainmenuUiController");
    registry.add<TopHudController>("TopHudController");
    registry.add<BottomHudController>("BottomHudController");
    registry.add<BottomHudSection>("BottomHudSection");
    registry.add<MiddlePanelController>("MiddlePanelController");
    registry.add<ShopView>("ShopView");
    registry.add<PlayerView>("PlayerView");
    registry.add<BattleView>("BattleView");
    registry.add<WeaponView>("WeaponView");
    registry.add<SkillView>("SkillView");
    // Each popup is registered as a type in its own right; the PopupBase entry above names only
    // the base.
    registry.add<SettingsPopup>("SettingsPopup");
    registry.add<GameSceneUiController>("GameSceneUiController");
    registry.add<TurretUnlockPopup>("TurretUnlockPopup");
    registry.add<TurretUnlockCard>("TurretUnlockCard");
    registry.add<TurretInfoCard>("TurretInfoCard");
    registry.add<TurretStats>("TurretStats");
    registry.add<RewardCard>("RewardCard");
    registry.add<VictoryPopup>("VictoryPopup");
    registry.add<LostPopup>("LostPopup");
    registry.add<PayloadCautionUI>("PayloadCautionUI");
    registry.add<DengerPanel>("DengerPanel");
    registry.add<BaseDestroyIndicatorIcon>("BaseDestroyIndicatorIcon");
    // ui
    registry.add<HeroHud>("HeroHud");
    // The meta-game screens.
    registry.add<WeaponPopup>("WeaponPopup");
    registry.add<RankupPopup>("RankupPopup");
    registry.add<PlayerUpgradePopup>("PlayerUpgradePopup");
    registry.add<WeaponShowcase>("WeaponShowcase");
    registry.add<PlayerShowcaseUI>("PlayerShowcaseUI");
    registry.add<ShowcaseTouchArea>("ShowcaseTouchArea");
    registry.add<SkillTreeScreen>("SkillTreeScreen");
    registry.add<ChestSlotsPanel>("ChestSlotsPanel");
    registry.add<ChestInfoPopup>("ChestInfoPopup");
    registry.add<ChestRewardPopup>("ChestRewardPopup");
    registry.add<ChestRevealEffects>("ChestRevealEffects");
    registry.add<FreeRewardsPanel>("FreeRewardsPanel");
    registry.add<NotificationBanner>("NotificationBanner");
    // A different type from TopHudController above. Both are registered, so the two strings must
    // stay apart.
    registry.add<TopHud>("TopHud");
    registry.add<AreaProgressIcon>("AreaProgressIcon");
    // tutorials
    registry.add<TutorialManager>("TutorialManager");
    registry.add<TutorialMessage>("TutorialMessage");
    // the world tutorial's steps
    registry.add<TokenTakingTutorial>("TokenTakingTutorial");
    registry.add<TurretUnlockTutorial>("TurretUnlockTutorial");
    registry.add<AttackTutorial>("AttackTutorial");
    registry.add<EnemyBaseShowTutorial>("EnemyBaseShowTutorial");
    registry.add<GeneratorShowTutorial>("GeneratorShowTutorial");
    registry.add<PowerupShowTutorial>("PowerupShowTutorial");
    // the main menu's tutorial steps
    registry.add<TutorialPointer>("TutorialPointer");
    registry.add<WorldStartTut>("WorldStartTut");
    registry.add<PlayerUpgradeTutorial>("PlayerUpgradeTutorial");
    registry.add<WeaponUpgradeTutorial>("WeaponUpgradeTutorial");
    // A new component class takes an include at the top and an add line in its group; without that
    // line it can still compile, but this function does not register it.
    registry.add<SkillTreeTutorial>("SkillTreeTutorial");
}
