#include "engine/authored_fields.h"
#include "engine/joystick_component.h"
#include "engine/path_component.h"
#include "engine/physics/character_mover.h"
#include "engine/scene_render/render_field_names.h"
#include "engine/spline_track_component.h"

namespace engine {

void registerEngineComponentTypes(ComponentRegistry& registry) {
    registry.add<PathComponent>("PathComponent");
    registry.add<SplineTrackComponent>("SplineTrackComponent");
    registry.add<JoystickComponent>("JoystickComponent");
    registry.add<CharacterMover>("CharacterMover");
    registerRenderComponentTypes(registry);
}

}  // namespace engine
