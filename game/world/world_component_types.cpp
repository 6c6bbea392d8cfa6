#include "game/world/world_component_types.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/physics/collider.h"
#include "engine/scene_render/mesh_renderer.h"
#include "game/combat/camera_follow.h"
#include "game/core/authored/authored_types.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building_area.h"
#include "game/world/enemy_base_site.h"
#include "game/world/generator.h"
#include "game/world/navigation_controller.h"
#include "game/world/navigation_path.h"
#include "game/world/toxic_area.h"
#include "game/world/waypoint_follower.h"
#include "game/world/world_controller.h"

namespace {

// Costs are written per item kind ("unlockCoins": 120) rather than as a list
// of records: the file stays readable and a kind is named once.
void setItemAmount(std::vector<RequiredItem>& items, ITEM_TYPE kind, std::int32_t amount) {
    std::erase_if(items, [kind](const RequiredItem& i) { return i.itemType == kind; });
    if (amount <= 0) return;
    RequiredItem item;
    item.itemType = kind;
    item.itemAmount = amount;
    // Coins before tokens: the hero pays a table's kinds in its order.
    const auto at = kind == ITEM_TYPE::COIN ? items.begin() : items.end();
    items.insert(at, item);
}

void setUpgradeAmounts(std::vector<RequiredItemList>& levels, ITEM_TYPE kind, const std::vector<std::int32_t>& amounts) {
    if (levels.size() < amounts.size()) levels.resize(amounts.size());
    for (std::size_t i = 0; i < amounts.size(); ++i) setItemAmount(levels[i].requiredItems, kind, amounts[i]);
}

template <class T> void buildingFields(engine::ComponentFields<T>& f) {
    f.template property<std::int32_t>("buildingId", [](T& b, std::int32_t v) { b.buildingData.buildingId = v; });
    f.template property<BUILDING_TYPE>("buildingType", [](T& b, BUILDING_TYPE v) { b.buildingData.buildingType = v; });
    f.template property<BUILDING_UNLOCK_STATE>("currentState",
                                               [](T& b, BUILDING_UNLOCK_STATE v) { b.buildingData.currentState = v; });
    f.template property<std::int32_t>("unlockCoins", [](T& b, std::int32_t v) {
        setItemAmount(b.buildingData.unlockItemsAmount, ITEM_TYPE::COIN, v);
    });
    f.template property<std::int32_t>("unlockTokens", [](T& b, std::int32_t v) {
        setItemAmount(b.buildingData.unlockItemsAmount, ITEM_TYPE::RADIATION_TOKEN, v);
    });
    f.template property<std::vector<std::int32_t>>("upgradeCoins", [](T& b, std::vector<std::int32_t> v) {
        setUpgradeAmounts(b.buildingData.upgradeCosts, ITEM_TYPE::COIN, v);
    });
    f.template property<std::vector<std::int32_t>>("upgradeTokens", [](T& b, std::vector<std::int32_t> v) {
        setUpgradeAmounts(b.buildingData.upgradeCosts, ITEM_TYPE::RADIATION_TOKEN, v);
    });
    f.template property<std::int32_t>("buildingMaxLevel", [](T& b, std::int32_t v) { b.buildingData.buildingMaxLevel = v; });
    f.field("gameObjectsToDisableOnOpen", &Building::gameObjectsToDisableOnOpen)
        .field("gameObjectsToEnableOnOpen", &Building::gameObjectsToEnableOnOpen)
        .field("allBuildingArea", &Building::allBuildingArea)
        .field("isBuildingUpgradable", &Building::isBuildingUpgradable)
        .field("isBuildingUnlockable", &Building::isBuildingUnlockable)
        .field("canSaveStateDataDirectly", &Building::canSaveStateDataDirectly);
}

template <class T> void padFields(engine::ComponentFields<T>& f) {
    f.field("areaType", &BuildingArea::areaType)
        .field("parentBuilding", &BuildingArea::parentBuilding)
        .field("areaBorder", &BuildingArea::areaBorder)
        .field("waitTimeSlider", &BuildingArea::waitTimeSlider)
        .field("waitTime", &BuildingArea::waitTime)
        .field("parentArea", &BuildingArea::parentArea);
    // One amount label per item kind.
    const auto label = [](T& pad, ITEM_TYPE kind, engine::Handle<WorldLabel> text) {
        std::erase_if(pad.areaTextsByItems, [kind](const AreaTextsByItem& a) { return a.itemType == kind; });
        pad.areaTextsByItems.push_back({kind, text});
    };
    f.template property<engine::Handle<WorldLabel>>("coinLabel", [label](T& pad, engine::Handle<WorldLabel> text) {
        label(pad, ITEM_TYPE::COIN, text);
    });
    f.template property<engine::Handle<WorldLabel>>("tokenLabel", [label](T& pad, engine::Handle<WorldLabel> text) {
        label(pad, ITEM_TYPE::RADIATION_TOKEN, text);
    });
}

}  // namespace

void registerWorldComponentTypes(engine::ComponentRegistry& registry) {
    {
        engine::ComponentFields<WorldController> f(registry.add<WorldController>("WorldController"));
        f.field("worldId", &WorldController::worldId)
            .field("allBuildings", &WorldController::allBuildings)
            .field("sceneJoystick", &WorldController::sceneJoystick)
            .field("playerPrefab", &WorldController::playerPrefab)
            .field("playerTemplate", &WorldController::playerTemplate)
            .field("navigationController", &WorldController::navigationController);
    }
    {
        engine::ComponentFields<AreaController> f(registry.add<AreaController>("AreaController"));
        f.field("allAreas", &AreaController::allAreas)
            .field("playerBase", &AreaController::playerBase)
            .field("motherBase", &AreaController::motherBase)
            .field("motherBaseFollow", &AreaController::motherBaseFollow)
            .field("motherBaseUpperGround", &AreaController::motherBaseUpperGround)
            .field("blastParticles", &AreaController::blastParticles)
            .field("victoryPopup", &AreaController::victoryPopup);
    }
    {
        engine::ComponentFields<Area> f(registry.add<Area>("Area"));
        f.field("perWaveDelay", &Area::perWaveDelay)
            .field("spawnPoint", &Area::_spawnPoint)
            .field("generators", &Area::_generators)
            .field("turrets", &Area::_turrets)
            .field("enemyBases", &Area::enemyBases)
            .field("toxicArea", &Area::toxicArea)
            .field("attackArea", &Area::attackArea)
            .field("laserBlocker", &Area::laserBlocker)
            .field("lasers", &Area::lasers)
            .field("upperGroundRend", &Area::_upperGroundRend)
            .field("lowerGroundRend", &Area::_lowerGroundRend)
            .field("splineValue", &Area::splineValue);
    }
    {
        engine::ComponentFields<Generator> f(registry.add<Generator>("Generator"));
        buildingFields(f);
        f.field("electricity", &Generator::electricity)
            .field("generatorMeshRenderer", &Generator::generatorMeshRenderer)
            .colour("emissionColorLocked", &Generator::emissionColorLocked)
            .colour("emissionColorOpen", &Generator::emissionColorOpen)
            .field("forceField", &Generator::forceField)
            .field("forceFieldMaxScale", &Generator::forceFieldMaxScale)
            .field("forceFieldCollider", &Generator::forceFieldCollider)
            .field("indicator", &Generator::indicator);
    }
    {
        engine::ComponentFields<EnemyBaseSite> f(registry.add<EnemyBaseSite>("EnemyBaseSite"));
        buildingFields(f);
        f.field("enemyBaseSetup", &EnemyBaseSite::enemyBaseSetup).field("indicator", &EnemyBaseSite::indicator);
    }
    {
        engine::ComponentFields<BuildingArea> f(registry.add<BuildingArea>("BuildingArea"));
        padFields(f);
    }
    {
        engine::ComponentFields<ToxicArea> f(registry.add<ToxicArea>("ToxicArea"));
        padFields(f);
    }
    registry.add<WaitRing>("WaitRing");
    registry.add<WorldLabel>("WorldLabel");
    {
        engine::ComponentFields<NavigationController> f(registry.add<NavigationController>("NavigationController"));
        f.field("rotationSpeed", &NavigationController::rotationSpeed);
    }
    {
        engine::ComponentFields<NavigationPath> f(registry.add<NavigationPath>("NavigationPath"));
        f.field("lineRenderer", &NavigationPath::lineRenderer)
            .field("lineRenderTiling", &NavigationPath::lineRenderTiling)
            .field("navigationStartDelay", &NavigationPath::navigationStartDelay)
            .field("navigationShowDelay", &NavigationPath::navigationShowDelay)
            .field("showOnStart", &NavigationPath::showOnStart);
    }
    {
        engine::ComponentFields<WaypointFollower> f(registry.add<WaypointFollower>("WaypointFollower"));
        f.field("pathCreator", &WaypointFollower::pathCreator).field("speed", &WaypointFollower::speed);
    }
    {
        engine::ComponentFields<engine::CameraComponent> f(registry.add<engine::CameraComponent>("CameraComponent"));
        f.property<std::string>("role", [](engine::CameraComponent& c, std::string role) {
             c.role = role == "Ui" ? engine::CameraRole::Ui : role == "Other" ? engine::CameraRole::Other : engine::CameraRole::Main;
         })
            .property<bool>("orthographic", [](engine::CameraComponent& c, bool ortho) { c.setOrthographic(ortho); })
            .field("fieldOfView", &engine::CameraComponent::fieldOfView)
            .field("orthographicSize", &engine::CameraComponent::orthographicSize);
    }
    {
        engine::ComponentFields<CameraFollow> f(registry.add<CameraFollow>("CameraFollow"));
        f.field("xOffset", &CameraFollow::xOffset)
            .field("zOffset", &CameraFollow::zOffset)
            .field("xOffsetWorldEnd", &CameraFollow::xOffsetWorldEnd)
            .field("zOffsetWorldEnd", &CameraFollow::zOffsetWorldEnd)
            .field("followSpeedNormal", &CameraFollow::followSpeedNormal)
            .field("followSpeedVariation", &CameraFollow::followSpeedVariation)
            .field("uiCam", &CameraFollow::uiCam)
            .field("cam", &CameraFollow::cam)
            .field("xRotWorldEnd", &CameraFollow::xRotWorldEnd)
            .field("yRotWorldEnd", &CameraFollow::yRotWorldEnd);
    }
    // The world's look: plain shapes with a colour (ground pieces, bases, domes).
    {
        engine::ComponentFields<engine::MeshRenderer> f(registry.add<engine::MeshRenderer>("MeshRenderer"));
        f.property<std::string>("shape", [](engine::MeshRenderer& r, std::string name) {
             static constexpr const char* kNames[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Cone", "Plane", "Quad"};
             for (int i = 0; i < engine::kShapeCount; ++i)
                 if (name == kNames[i]) r.setShape(static_cast<engine::Shape>(i));
         })
            .colour("color", std::function<void(engine::MeshRenderer&, glm::vec4)>(
                                 [](engine::MeshRenderer& r, glm::vec4 c) { r.material().color = c; }))
            .colour("emission", std::function<void(engine::MeshRenderer&, glm::vec4)>(
                                    [](engine::MeshRenderer& r, glm::vec4 c) { r.material().emissionColor = c; }))
            .property<float>("fresnelPower", [](engine::MeshRenderer& r, float p) { r.material().setFloat("_FresnelPower", p); })
            .property<bool>("shown", [](engine::MeshRenderer& r, bool shown) { r.setShown(shown); });
    }
    // Trigger shapes the world files place (domes, pads).
    {
        engine::ComponentFields<engine::SphereCollider> f(registry.add<engine::SphereCollider>("SphereCollider"));
        f.property<float>("radius", [](engine::SphereCollider& c, float r) { c.setRadius(r); })
            .property<glm::vec3>("center", [](engine::SphereCollider& c, glm::vec3 p) { c.setCenter(p); })
            .property<bool>("isTrigger", [](engine::SphereCollider& c, bool t) { c.setTrigger(t); });
    }
    {
        engine::ComponentFields<engine::BoxCollider> f(registry.add<engine::BoxCollider>("BoxCollider"));
        f.property<glm::vec3>("size", [](engine::BoxCollider& c, glm::vec3 s) { c.setSize(s); })
            .property<glm::vec3>("center", [](engine::BoxCollider& c, glm::vec3 p) { c.setCenter(p); })
            .property<bool>("isTrigger", [](engine::BoxCollider& c, bool t) { c.setTrigger(t); });
    }
}
