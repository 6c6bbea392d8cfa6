#include "game/core/authored/authored_types.h"

#include <string>
#include <utility>
#include <vector>

#include "game/core/data/game_database.h"
#include "game/core/game_manager.h"
#include "game/services/mobile_notification_controller.h"
#include "game/combat/combat_component_types.h"
#include "game/services/shake_on_trigger.h"
#include "game/world/world_component_types.h"

namespace {

template <class E> void addEnum(engine::ComponentRegistry& registry) {
    std::vector<std::pair<std::string, std::int64_t>> values;
    for (std::size_t i = 0; i < EnumInfo<E>::names.size(); ++i) {
        values.emplace_back(std::string(EnumInfo<E>::names[i]), EnumInfo<E>::first + static_cast<std::int64_t>(i));
    }
    registry.addEnum(std::string(EnumInfo<E>::typeName), std::move(values));
}

template <class... Es> void addEnums(engine::ComponentRegistry& registry) { (addEnum<Es>(registry), ...); }

template <class T> const void* findIn(const AssetTable<T>& table, std::string_view id) { return table.find(id); }

}  // namespace

void registerGameComponentTypes() {
    engine::ComponentRegistry& registry = engine::componentRegistry();
    engine::registerEngineComponentTypes(registry);
    addEnums<ITEM_TYPE, BUILDING_TYPE, BUILDING_UNLOCK_STATE, BUILDING_AREA_TYPE, VisualStyle, VisualAnimationStyle,
             TURRET_TYPE, PlayerState, EnemyType, EnemyActionArea, WalkStyle, POWERUP_TYPE, WEAPON_RANK,
             SKILL_TREE_TYPE, SKILL_TREE_ATTRIBUTE_TYPE, CHEST_TYPE, REWARD_TYPE, NotificationType, SCENES, UI_VIEW,
             PopUpMenuTypes, ChestPopupState, Sound>(registry);
    // Game components add one line each here.
    registry.add<GameManager>("GameManager");
    registry.add<MobileNotificationController>("MobileNotificationController");
    registry.add<Ostrel::Utils::ShakeOnTrigger>("ShakeOnTrigger");
    registerWorldComponentTypes(registry);
    registerCombatComponentTypes(registry);
}

const void* GameNameResolver::findAsset(std::string_view kind, std::string_view id) const {
    if (!database_) return nullptr;
    const GameDatabase& db = *database_;
    if (kind == "EnemyData") return findIn(db.enemyData(), id);
    if (kind == "EnemyKind") return findIn(db.enemyKinds(), id);
    if (kind == "ShooterData") return findIn(db.weapons(), id);
    if (kind == "PowerupData") return findIn(db.powerups(), id);
    if (kind == "TurretSpawnData") return findIn(db.turrets(), id);
    if (kind == "TurretUnlockAreaData") return findIn(db.turretPads(), id);
    if (kind == "WaveData") return findIn(db.waves(), id);
    if (kind == "EnemyBaseSetup") return findIn(db.enemyBases(), id);
    if (kind == "RewardData") return findIn(db.rewards(), id);
    if (kind == "SkillTreeData") return findIn(db.skillTrees(), id);
    if (kind == "PlayerDataSO") return db.player().assetId == id ? &db.player() : nullptr;
    if (kind == "PayloadData") return db.payload().assetId == id ? &db.payload() : nullptr;
    return nullptr;
}

bool GameNameResolver::hasNamed(engine::FieldKind kind, std::string_view name) const {
    if (kind == engine::FieldKind::ClipRef) return enumFromName<Sound>(name).has_value();
    return true;
}
