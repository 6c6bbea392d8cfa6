#pragma once
// Turns the scene's rendering components into the RenderFrame the front end
// draws. In the frame's late slot it moves particle effects, trails and
// flowing dashes on (always: game code asks effects whether they are
// playing); in the render slot it rebuilds the frame's meshes, lines, rings
// and particles, camera and light
// from the enabled components, but only when a front end has asked for
// frames (setBuildsFrames), so headless runs pay nothing for drawing.
//
// The frame's canvas and world-anchored interface lists belong to the UI
// systems that write them; this system leaves them alone.
//
// Model stages: renderers, sprites and particle effects below a ModelStage
// go into that stage's own frame (RenderFrame::stages) instead of the main
// one; lines, rings and trails are always the main frame's.
//
// Animated models: renderers on an Animator's object or below it are drawn
// with the animator's procedural pose applied about that object, so a
// walking, shooting or dying model shows it without any bones.
#include <cstdint>
#include <type_traits>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/frame_system.h"
#include "engine/object_id.h"
#include "engine/render/render_frame.h"
#include "engine/scene_render/component_registry.h"

namespace engine {

class Engine;
class MeshRenderer;
class LineRenderer;
class SpriteRenderer;
class ParticleSystem;
class TrailRenderer;
class RingRenderer;
class Light;
class CameraComponent;
class ModelStage;

class RenderGatherSystem final : public FrameSystem {
public:
    void attached(Engine& engine) override { engine_ = &engine; }
    void lateUpdate(float dt, float unscaledDt) override;
    void render() override;

    // The front end turns this on and draws frame() after each step.
    void setBuildsFrames(bool on) { buildsFrames_ = on; }
    bool buildsFrames() const { return buildsFrames_; }
    RenderFrame& frame() { return frame_; }
    const RenderFrame& frame() const { return frame_; }
    // Fills `out` from the scene now (tests call it directly).
    void buildFrame(RenderFrame& out);

    // Procedural motion of animated models (on by default).
    void setProceduralMotion(bool on) { proceduralMotion_ = on; }

    EnabledComponents<MeshRenderer>& meshes() { return meshes_; }
    EnabledComponents<LineRenderer>& lines() { return lines_; }
    EnabledComponents<SpriteRenderer>& sprites() { return sprites_; }
    EnabledComponents<ParticleSystem>& particleSystems() { return particleSystems_; }
    EnabledComponents<TrailRenderer>& trails() { return trails_; }
    EnabledComponents<RingRenderer>& rings() { return rings_; }
    EnabledComponents<Light>& lights() { return lights_; }
    EnabledComponents<CameraComponent>& cameras() { return cameras_; }
    EnabledComponents<ModelStage>& stages() { return stages_; }
    // The list of one gathered kind (GatheredComponent enables into it).
    template <class T> EnabledComponents<T>& listOf() {
        if constexpr (std::is_same_v<T, MeshRenderer>) return meshes_;
        else if constexpr (std::is_same_v<T, LineRenderer>) return lines_;
        else if constexpr (std::is_same_v<T, SpriteRenderer>) return sprites_;
        else if constexpr (std::is_same_v<T, ParticleSystem>) return particleSystems_;
        else if constexpr (std::is_same_v<T, TrailRenderer>) return trails_;
        else if constexpr (std::is_same_v<T, RingRenderer>) return rings_;
        else if constexpr (std::is_same_v<T, Light>) return lights_;
        else if constexpr (std::is_same_v<T, ModelStage>) return stages_;
        else {
            static_assert(std::is_same_v<T, CameraComponent>, "not a kind the gather system visits");
            return cameras_;
        }
    }

    // The Engine's gather system, added on first use.
    static RenderGatherSystem& of(Engine& engine);

private:
    struct PoseEntry {
        ObjectId object;
        glm::mat4 worldFix;  // world-space matrix applied before the renderer's own
        bool operator<(const PoseEntry& o) const { return object < o.object; }
    };
    void collectPoses();
    const glm::mat4* poseFor(const class GameObject& object) const;
    // Opens a frame in out.stages for every enabled stage.
    void beginStages(RenderFrame& out);
    // The frame `object` is drawn into: its nearest stage's, else `out`.
    RenderFrame& frameFor(const class GameObject& object, RenderFrame& out);

    Engine* engine_ = nullptr;  // the Engine owns this system
    RenderFrame frame_;
    bool buildsFrames_ = false;
    bool proceduralMotion_ = true;
    std::vector<PoseEntry> poses_;
    std::vector<ObjectId> stageRoots_;  // by index into out.stages
    EnabledComponents<MeshRenderer> meshes_;
    EnabledComponents<LineRenderer> lines_;
    EnabledComponents<SpriteRenderer> sprites_;
    EnabledComponents<ParticleSystem> particleSystems_;
    EnabledComponents<TrailRenderer> trails_;
    EnabledComponents<RingRenderer> rings_;
    EnabledComponents<Light> lights_;
    EnabledComponents<CameraComponent> cameras_;
    bool lit_ = false;  // the last frame took its light from a Light
    EnabledComponents<ModelStage> stages_;
};

}  // namespace engine
