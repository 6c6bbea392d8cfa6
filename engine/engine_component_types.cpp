/*
 * Fills a ComponentRegistry with the engine's own named types: first enum tables that map names to
 * numbers, then component classes under string names. One call to registerEngineComponentTypes
 * does it all; the layer names are read from Layers at that moment, and two further functions add
 * the render and UI types. No state is kept here, since everything goes into the registry passed
 * in.
 */
#include "engine/animation/animator.h"
#include "engine/authored_fields.h"
#include "engine/joystick_component.h"
#include "engine/layers.h"
#include "engine/path_component.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/collider.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/model_stage.h"
#include "engine/scene_render/render_field_names.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/spline_track_component.h"
#include "engine/ui/ui_component_types.h"

namespace engine {

void registerLayerNames(ComponentRegistry& registry) {
    std::vector<std::pair<std::string, std::int64_t>> names;
    for (int layer = 0; layer < Layers::kMaxLayers; ++layer) {
        // The stored value is the layer's own index, not its position in the list. If only layers
        // 0 and 5 had names, the entries would carry 0 and 5, with the unnamed slots between them
        // left out.
        if (const std::string_view name = Layers::layerToName(layer); !name.empty()) names.emplace_back(name, layer);
    }
    registry.addEnum("Layer", std::move(names));
}

void registerEngineComponentTypes(ComponentRegistry& registry) {
    registerLayerNames(registry);
    registry.addEnum("CameraRole", {{"Main", 0}, {"Ui", 1}, {"Other", 2}});
    registry.addEnum("EndOfPathInstruction", {{"Loop", 0}, {"Reverse", 1}, {"Stop", 2}});
    registry.addEnum("Shape", {{"Cube", 0}, {"Sphere", 1}, {"Cylinder", 2}, {"Capsule", 3}, {"Cone", 4}, {"Plane", 5}, {"Quad", 6}});
    // The string is given separately from the C++ type, so renaming a class leaves its registered
    // name unchanged.
    registry.add<PathComponent>("PathComponent");
    registry.add<SplineTrackComponent>("SplineTrackComponent");
    registry.add<JoystickComponent>("JoystickComponent");
    registry.add<CharacterMover>("CharacterMover");
    registry.add<CameraComponent>("CameraComponent");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<Light>("Light");
    registry.add<ModelStage>("ModelStage");
    registry.add<Animator>("Animator");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<Rigidbody>("Rigidbody");
    registry.add<GroundPlane>("GroundPlane");
    registerRenderComponentTypes(registry);
    registerUiComponentTypes(registry);
}

}  // namespace engine
