/*
 * Enters the world's component types in the registry, each under the name that scene files use for
 * it.
 */
#include "game/world/world_component_types.h"

#include "engine/authored_fields.h"
#include "game/combat/camera_follow.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building_area.h"
#include "game/world/drop_area_trigger.h"
#include "game/world/enemy_base_site.h"
#include "game/world/generator.h"
#include "game/world/navigation_controller.h"
#include "game/world/navigation_path.h"
#include "game/world/payload_ride.h"
#include "game/world/toxic_area.h"
#include "game/world/waypoint_follower.h"
#include "game/world/world_controller.h"

// Each type's fields are declared in its class (describeFields).
void registerWorldComponentTypes(engine::ComponentRegistry& registry) {
    // The strings are tied to scene data, not to the C++ names: a class can be renamed freely
    // here, but changing its string means changing the scenes that use it.
    registry.add<WorldController>("WorldController");
    registry.add<AreaController>("AreaController");
    registry.add<Area>("Area");
    registry.add<Generator>("Generator");
    registry.add<EnemyBaseSite>("EnemyBaseSite");
    registry.add<BuildingArea>("BuildingArea");
    registry.add<ToxicArea>("ToxicArea");
    registry.add<DropAreaTrigger>("DropAreaTrigger");
    // WaitRing and WorldLabel have no include named after them; their declarations come in through
    // one of the headers above.
    registry.add<WaitRing>("WaitRing");
    registry.add<WorldLabel>("WorldLabel");
    registry.add<NavigationController>("NavigationController");
    registry.add<NavigationPath>("NavigationPath");
    registry.add<WaypointFollower>("WaypointFollower");
    registry.add<PayloadRide>("PayloadRide");
    registry.add<CameraFollow>("CameraFollow");
}
