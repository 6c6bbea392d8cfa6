#pragma once
// A small scene of its own drawn into a picture the interface shows (a
// weapon turning in a menu, the hero on a stand). The renderers and effects
// below this object are left out of the main frame and drawn through
// `camera` into the picture of every ModelImage that names this object, lit
// by the stage's own light over a clear background. Where the stage stands
// in the world does not matter; keep it away from what the main camera sees
// only so that it is easy to tell apart in the scene file.
//
// Headless runs build no frames, so a stage costs nothing there, but its
// objects still move (a turntable turns the same way in both).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/handle.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/gathered_component.h"

namespace engine {

class ModelStage : public GatheredComponent<ModelStage> {
public:
    ModelStage() = default;
    // The gather slot stays the original's; the fields come from the declared list.
    ModelStage(const ModelStage& other) : GatheredComponent<ModelStage>(other) {}

    // The stage's own camera (its role should be Other, so it is never
    // taken for the main one). Without one the stage draws nothing.
    Handle<CameraComponent> camera;
    glm::vec4 clearColor{0.0f};  // transparent: the element's background shows through
    glm::vec3 lightDirection{0.35f, -0.8f, 0.5f};  // the way the light travels
    glm::vec3 lightColor{1.0f, 0.97f, 0.92f};
    float lightIntensity = 1.0f;
    glm::vec3 ambient{0.45f, 0.47f, 0.55f};

    // The id the frame and the canvas name this stage by.
    std::uint64_t stageKey() const { return gameObject().id().packed(); }

    static void describeFields(ComponentFields<ModelStage>& f);
};

}  // namespace engine
