/*
 * Moves the time-driven effects on in lateUpdate, then in render rebuilds a RenderFrame from the
 * enabled components. buildFrame empties the lists it fills, then runs collectPoses and
 * beginStages before the component passes, because those passes look up an animator's pose through
 * poseFor and the destination frame through frameFor. Both lookups climb from an object through
 * its parents and take the nearest match. poses_ and stageRoots_ are rebuilt by each build that
 * has an engine, while lit_ carries over from one build to the next.
 */
#include "engine/scene_render/render_gather_system.h"

#include <algorithm>
#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_system.h"
#include "engine/animation/procedural_pose.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "engine/scene_render/light.h"
#include "engine/scene_render/line_renderer.h"
#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/model_stage.h"
#include "engine/scene_render/particle_system.h"
#include "engine/scene_render/ring_renderer.h"
#include "engine/scene_render/screen.h"
#include "engine/scene_render/sprite_renderer.h"
#include "engine/scene_render/trail_renderer.h"

namespace engine {

RenderGatherSystem& RenderGatherSystem::of(Engine& engine) {
    if (auto* s = engine.findSystem<RenderGatherSystem>()) return *s;
    return engine.addSystem(std::make_unique<RenderGatherSystem>());
}

void RenderGatherSystem::lateUpdate(float dt, float unscaledDt) {
    if (!engine_) return;
    // Only particle systems can choose unscaled time here; trails and dashes follow dt.
    particleSystems_.forEach(*engine_, [&](ParticleSystem& p) { p.simulate(p.usesUnscaledTime() ? unscaledDt : dt); });
    trails_.forEach(*engine_, [&](TrailRenderer& t) { t.simulate(dt); });
    lines_.forEach(*engine_, [&](LineRenderer& l) { l.advance(dt); });
}

void RenderGatherSystem::render() {
    if (buildsFrames_) buildFrame(frame_);
}

void RenderGatherSystem::collectPoses() {
    poses_.clear();
    if (!proceduralMotion_) return;
    auto* animators = engine_->findSystem<AnimatorSystem>();
    if (!animators) return;
    animators->registry().forEach(*engine_, [&](Animator& a) {
        const glm::mat4 pose = poseOf(a).matrix();
        // An identity pose would move nothing, so it gets no entry. poseFor then keeps climbing
        // and may find an animator higher up.
        if (pose == glm::mat4(1.0f)) return;
        const glm::mat4 world = a.transform().localToWorldMatrix();
        // Takes a world-space point into the animator's space, poses it there and brings it back.
        // With the animator at x = 5 and a pose that scales by 2, a point at world x = 6 becomes
        // local 1, then 2, and ends at world x = 7.
        poses_.push_back(PoseEntry{a.gameObject().id(), world * pose * glm::inverse(world)});
    });
    // poseFor does a binary search by object id, so the entries must be in that order.
    std::sort(poses_.begin(), poses_.end());
}

const glm::mat4* RenderGatherSystem::poseFor(const GameObject& object) const {
    if (poses_.empty()) return nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // The matrix is filler, as PoseEntry compares ids only. lower_bound gives the first id
        // that is not smaller, which may belong to another object, hence the equality check. The
        // pointer returned holds until poses_ is next rebuilt.
        auto it = std::lower_bound(poses_.begin(), poses_.end(), PoseEntry{o->id(), glm::mat4(1.0f)});
        if (it != poses_.end() && it->object == o->id()) return &it->worldFix;
    }
    return nullptr;
}

void RenderGatherSystem::beginStages(RenderFrame& out) {
    stageRoots_.clear();
    std::size_t count = 0;
    stages_.forEach(*engine_, [&](ModelStage& stage) {
        // Frames past the last stage keep their items for the next frame's addMesh.
        if (count == out.stages.size()) out.stages.emplace_back();
        // Taken only after the list has grown, since emplace_back may move the frames already in
        // it.
        RenderFrame& f = out.stages[count++];
        f.clearMeshes();
        f.particles.clear();
        f.stageKey = stage.stageKey();
        f.clearColor = stage.clearColor;
        f.light.direction = stage.lightDirection;
        f.light.color = stage.lightColor;
        f.light.intensity = stage.lightIntensity;
        f.light.ambient = stage.ambient;
        f.ground.visible = false;
        f.ground.contactShadows = false;
        if (const CameraComponent* cam = stage.camera.get(); cam && cam->isActiveAndEnabled()) {
            f.camera = cam->camera();
        } else {
            f.stageKey = 0;  // no camera, no picture: nothing names key 0
        }
        // Pushed once per stage in step with count, so stageRoots_[i] belongs to out.stages[i].
        // frameFor relies on this.
        stageRoots_.push_back(stage.gameObject().id());
    });
    // Frames left from a build with more stages are emptied but kept. With 3 frames held and 1
    // stage now, indexes 1 and 2 are cleared and get key 0.
    for (std::size_t i = count; i < out.stages.size(); ++i) {
        out.stages[i].clearMeshes();
        out.stages[i].particles.clear();
        out.stages[i].stageKey = 0;
    }
}

RenderFrame& RenderGatherSystem::frameFor(const GameObject& object, RenderFrame& out) {
    if (stageRoots_.empty()) return out;  // the usual case: no walk up the tree
    // The outer loop climbs the parents, so with one stage nested in another the inner one wins.
    // An object with no stage above it falls through to the main frame.
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (std::size_t i = 0; i < stageRoots_.size(); ++i) {
            if (stageRoots_[i] == o->id()) return out.stages[i];
        }
    }
    return out;
}

void RenderGatherSystem::buildFrame(RenderFrame& out) {
    out.clearMeshes();
    out.lines.clear();
    out.rings.clear();
    out.particles.clear();
    // Comes after the clearing, so without an engine the main lists end up empty instead of
    // holding old items.
    if (!engine_) return;
    collectPoses();
    beginStages(out);

    if (CameraComponent* cam = cameras_.findFirst(*engine_, [](const CameraComponent& c) {
            return c.role == CameraRole::Main;
        })) {
        out.camera = cam->camera();
    } else {
        // With no main camera only the viewport size is refreshed; the rest of the camera stays as
        // it was in `out`.
        out.camera.viewportSize = Screen::size();
    }
    if (Light* light = lights_.findFirst(*engine_, [](const Light&) { return true; })) {
        out.light.direction = light->transform().forward();
        out.light.color = light->color;
        out.light.intensity = light->intensity;
        out.light.ambient = light->ambient;
        out.clearColor = glm::vec4(light->sky, 1.0f);
        out.ground.color = glm::vec4(light->groundColor, 1.0f);
        out.ground.lineColor = glm::vec4(light->groundLineColor, 1.0f);
        out.ground.extent = light->groundExtent;
        // Makes the reset below run once, on the first build after the light has gone. Later
        // builds without a light leave these values alone, so whatever else sets them on the frame
        // is kept.
        lit_ = true;
    } else if (lit_) {
        // The lit scene is gone (a scene change): the next one without a sun
        // must not keep its look.
        const RenderFrame defaults;
        out.light = defaults.light;
        out.clearColor = defaults.clearColor;
        out.ground.color = defaults.ground.color;
        out.ground.lineColor = defaults.ground.lineColor;
        out.ground.extent = defaults.ground.extent;
        lit_ = false;
    }

    meshes_.forEach(*engine_, [&](MeshRenderer& r) {
        const Material& material = r.material();
        if (!material.isVisible()) return;
        glm::mat4 world = r.transform().localToWorldMatrix();
        // The fix is a world-space matrix, so it goes on the left, after the renderer's own
        // transform.
        if (const glm::mat4* fix = poseFor(r.gameObject())) world = *fix * world;
        RenderFrame& into = frameFor(r.gameObject(), out);
        for (const MeshPart& part : r.parts()) {
            MeshItem& item = into.addMesh(part.shape, world * part.local, material);
            // The tint goes onto this item's material, so parts of one renderer can differ in
            // colour. White would multiply to no change.
            if (part.tint != glm::vec4(1.0f)) item.material.color *= part.tint;
        }
    });
    sprites_.forEach(*engine_, [&](SpriteRenderer& s) {
        if (s.color.a <= 0.0f) return;
        glm::mat4 world = s.worldMatrix();
        if (const glm::mat4* fix = poseFor(s.gameObject())) world = *fix * world;
        frameFor(s.gameObject(), out).addMesh(Shape::Quad, world, makeColorMaterial(s.color));
    });
    lines_.forEach(*engine_, [&](LineRenderer& l) {
        if (l.positionCount() < 2 || !l.material().isVisible()) return;
        LineItem item;
        item.points = l.worldPoints();
        item.width = l.width;
        item.color = l.material().effectiveColor();
        item.loop = l.loop;
        item.dashPeriod = l.dashPeriod();
        item.dashPhase = l.dashPhase();
        out.lines.push_back(std::move(item));
    });
    rings_.forEach(*engine_, [&](RingRenderer& r) {
        // Skipped only when both colours are transparent; a ring with an invisible fill may still
        // show its back colour.
        if (r.color.a <= 0.0f && r.backColor.a <= 0.0f) return;
        glm::mat4 world = r.transform().localToWorldMatrix();
        if (const glm::mat4* fix = poseFor(r.gameObject())) world = *fix * world;
        out.rings.push_back(RingItem{world, r.radius, r.width, r.fillAmount, r.color, r.backColor});
    });
    trails_.forEach(*engine_, [&](TrailRenderer& t) {
        std::vector<glm::vec3> points = t.linePoints();
        if (points.size() < 2) return;
        LineItem item;
        item.points = std::move(points);
        item.width = t.width;
        item.color = t.color;
        out.lines.push_back(std::move(item));
    });
    particleSystems_.forEach(*engine_, [&](ParticleSystem& p) {
        const bool additive = p.settings().additive;
        // Looked up once per system, as its particles share one object. The reference stays good
        // because out.stages does not grow after beginStages.
        std::vector<ParticleItem>& into = frameFor(p.gameObject(), out).particles;
        for (const Particle& particle : p.particles()) {
            const glm::vec4 color = p.colorOf(particle);
            if (color.a <= 0.0f) continue;
            into.push_back(ParticleItem{p.worldPositionOf(particle), p.sizeOf(particle), color, additive});
        }
    });
}

}  // namespace engine
