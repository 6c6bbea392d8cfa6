/*
 * Fills a component registry with the rendering components that authored files may place, and with
 * the number behind each enumerator name they may write.
 */
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/render_field_names.h"
#include "engine/scene_render/ring_renderer.h"
#include "engine/scene_render/trail_renderer.h"
#include "engine/scene_render/waypoint_indicator.h"
#include "engine/scene_render/world_health_bar.h"
#include "engine/scene_render/world_text.h"

namespace engine {

void registerRenderComponentTypes(ComponentRegistry& registry) {
    registry.addEnum("Icon", {{"None", 0},   {"Circle", 1},  {"Ring", 2},  {"TriangleUp", 3}, {"TriangleDown", 4},
                              {"Diamond", 5}, {"Plus", 6},    {"Cross", 7}, {"Star", 8},       {"Chevron", 9},
                              {"Heart", 10},  {"Shield", 11}, {"RingedDisc", 12}, {"Bolt", 13},      {"Pause", 14},
                              {"Gear", 15}});
    // These numbers repeat the enumerator values in particle_system.h, and the string matches
    // EnumFieldName<EmitterShape>, so a change there has to be made here too. A file that says
    // "Cone" gets 2.
    registry.addEnum("EmitterShape", {{"Point", 0}, {"Sphere", 1}, {"Cone", 2}});
    registry.add<ParticleSystem>("ParticleSystem");
    registry.add<LineRenderer>("LineRenderer");
    registry.add<TrailRenderer>("TrailRenderer");
    registry.add<RingRenderer>("RingRenderer");
    registry.add<WorldText>("WorldText");
    registry.add<WorldHealthBar>("WorldHealthBar");
    registry.add<WaypointIndicator>("WaypointIndicator");
}

}  // namespace engine
