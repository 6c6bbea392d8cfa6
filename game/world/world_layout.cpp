/*
 * Flattens a tree of game objects into plain structs that describe the world from above.
 * ReadWorldLayout drives the work: it settles the list of areas, turns each into a LayoutArea
 * through readArea, samples one rider's track, then gathers the solid boxes that belong to no
 * area. The area list has to come first, because the wall pass uses it to leave out the areas' own
 * colliders. The result holds copied names and positions and no pointers into the scene, so min()
 * and max() work from the finished struct alone.
 */
#include "game/world/world_layout.h"

#include <algorithm>
#include <functional>

#include "engine/game_object.h"
#include "engine/path.h"
#include "engine/path_component.h"
#include "engine/physics/collider.h"
#include "engine/spline_track_component.h"
#include "game/core/links/enemy_links.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/building_area.h"
#include "game/world/generator.h"

namespace {

// Visits a parent before its children, depth first. The order matters to callers that take the
// first match, and visit must not change the child list being walked.
void forEachObject(engine::GameObject& root, const std::function<void(engine::GameObject&)>& visit) {
    visit(root);
    for (engine::GameObject* child : root.children()) forEachObject(*child, visit);
}

// Appends to out without clearing it, and skips null roots. The dynamic_cast also matches classes
// derived from T. A root that is listed twice, or that sits below another listed root, gives its
// components twice. The pointers still belong to the scene.
template <class T> void collect(const std::vector<engine::GameObject*>& roots, std::vector<T*>& out) {
    for (engine::GameObject* root : roots) {
        if (!root) continue;
        forEachObject(*root, [&](engine::GameObject& o) {
            for (const auto& c : o.components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
    }
}

// The ground a piece covers: its position and its x/z scale (a unit square scaled).
void coverGround(const engine::GameObject& piece, glm::vec2& lo, glm::vec2& hi, bool& any) {
    const glm::vec3 p = piece.transform().position();
    // A mirrored piece has a negative scale; without abs its low and high corners would swap.
    // Position x 10 with scale x -4 covers 8 to 12. Rotation plays no part.
    const glm::vec3 s = glm::abs(piece.transform().lossyScale());
    const glm::vec2 a(p.x - s.x * 0.5f, p.z - s.z * 0.5f), b(p.x + s.x * 0.5f, p.z + s.z * 0.5f);
    // The first piece replaces lo and hi instead of merging, so their starting zeros never pull
    // the origin into the bounds.
    lo = any ? glm::min(lo, a) : a;
    hi = any ? glm::max(hi, b) : b;
    any = true;
}

// The width runs along the object's own x axis in world units: a box 2 wide under a scale of -3
// gives 6. Without a box collider it stays 0.
LayoutBand bandOf(const engine::GameObject& object) {
    LayoutBand band;
    band.centre = object.transform().position();
    band.forward = object.transform().forward();
    if (const auto* box = object.getComponent<engine::BoxCollider>())
        band.width = std::abs(box->size().x * object.transform().lossyScale().x);
    return band;
}

// A collider of radius 0.5 with a maximum scale of 12 gives 6. A missing collider or one that is
// not a sphere gives 0.
float domeRadius(const Generator& g) {
    const auto* sphere = dynamic_cast<const engine::SphereCollider*>(g.forceFieldCollider.get());
    return sphere ? sphere->radius() * g.forceFieldMaxScale : 0.0f;
}

LayoutArea readArea(const Area& area, int number) {
    LayoutArea out;
    out.number = number;
    out.name = area.gameObject().name();
    out.splineValue = area.splineValue;
    bool any = false;
    for (const engine::Component* piece : {area._lowerGroundRend.get(), area._upperGroundRend.get()})
        if (piece) coverGround(piece->gameObject(), out.groundMin, out.groundMax, any);
    if (!any) {
        // With neither ground renderer the area still gets a 2 by 2 square around its position, so
        // it has a visible size: x 5 gives 4 to 6.
        const glm::vec3 p = area.transform().position();
        out.groundMin = {p.x - 1.0f, p.z - 1.0f};
        out.groundMax = {p.x + 1.0f, p.z + 1.0f};
    }
    if (const BuildingArea* border = area.toxicArea.get()) {
        out.hasBorder = true;
        out.border = bandOf(border->gameObject());
    }
    if (const engine::GameObject* gate = area.laserBlocker.get()) {
        out.hasGate = true;
        out.gate = bandOf(*gate);
    }
    if (const BuildingArea* pad = area.attackArea.get()) out.attackPads.push_back(pad->transform().position());
    if (const engine::GameObject* spawn = area._spawnPoint.get()) out.spawnPoints.push_back(spawn->transform().position());
    for (const auto& handle : area._generators) {
        const Generator* g = handle.get();
        // Empty handles are dropped, so an index into out.generators need not match one into
        // _generators.
        if (!g) continue;
        LayoutGenerator lg;
        lg.marker = {g->gameObject().name(), g->transform().position()};
        lg.domeRadius = domeRadius(*g);
        for (const auto& pad : g->allBuildingArea)
            if (const BuildingArea* p = pad.get()) lg.pads.push_back(p->transform().position());
        out.generators.push_back(std::move(lg));
    }
    for (const auto& handle : area.enemyBases) {
        // The cast reaches the engine::Component side of the object, which supplies the name and
        // position. Entries that are empty or not components are skipped.
        const auto* base = dynamic_cast<const engine::Component*>(handle.get());
        if (base) out.enemyBases.push_back({base->gameObject().name(), base->transform().position()});
    }
    return out;
}

// Points go to world space before the curve is built, so the result needs no further transform. If
// the curve yields no vertices, the transformed points themselves serve as the polyline.
std::vector<glm::vec3> trackOf(const engine::PathComponent& path) {
    std::vector<glm::vec3> world;
    for (const glm::vec3& p : path.localPoints()) world.push_back(path.transform().transformPoint(p));
    const engine::Path curve(world);
    return curve.vertices().empty() ? world : curve.vertices();
}

}  // namespace

// An empty layout gives (0, 0) here and in max(). Otherwise the first point taken replaces the
// zero, so a world far from the origin keeps tight bounds.
glm::vec2 WorldLayout::min() const {
    glm::vec2 lo(0.0f);
    bool any = false;
    const auto take = [&](glm::vec2 p) {
        lo = any ? glm::min(lo, p) : p;
        any = true;
    };
    for (const LayoutArea& a : areas) take(a.groundMin);
    for (const glm::vec3& p : track) take({p.x, p.z});
    for (const LayoutWall& w : walls) {
        // Projects the wall's half lengths onto the world axes, so a turned wall is fully covered.
        // With right (0.8, 0, 0.6), forward (-0.6, 0, 0.8) and size (10, 5), reach.x is 4 + 1.5 =
        // 5.5 and reach.z is 3 + 2 = 5.
        const glm::vec3 reach = glm::abs(w.right) * (w.size.x * 0.5f) + glm::abs(w.forward) * (w.size.y * 0.5f);
        take({w.centre.x - reach.x, w.centre.z - reach.z});
    }
    if (hasMotherBase) take({motherBase.position.x, motherBase.position.z});
    return lo;
}

// Must take the same kinds of item as min(), or the two corners would describe different sets.
glm::vec2 WorldLayout::max() const {
    glm::vec2 hi(0.0f);
    bool any = false;
    const auto take = [&](glm::vec2 p) {
        hi = any ? glm::max(hi, p) : p;
        any = true;
    };
    for (const LayoutArea& a : areas) take(a.groundMax);
    for (const glm::vec3& p : track) take({p.x, p.z});
    for (const LayoutWall& w : walls) {
        const glm::vec3 reach = glm::abs(w.right) * (w.size.x * 0.5f) + glm::abs(w.forward) * (w.size.y * 0.5f);
        take({w.centre.x + reach.x, w.centre.z + reach.z});
    }
    if (hasMotherBase) take({motherBase.position.x, motherBase.position.z});
    return hi;
}

WorldLayout ReadWorldLayout(const std::vector<engine::GameObject*>& roots) {
    WorldLayout layout;
    std::vector<AreaController*> controllers;
    collect(roots, controllers);
    std::vector<const Area*> areas;
    // Only the first controller found counts. Without one, areas are numbered in tree order and no
    // mother base is reported.
    if (!controllers.empty()) {
        const AreaController& controller = *controllers.front();
        // Null entries go before numbering, so {A, null, B} yields numbers 0 and 1.
        for (const auto& a : controller.allAreas)
            if (const Area* area = a.get()) areas.push_back(area);
        if (const engine::GameObject* mother = controller.motherBase.get()) {
            layout.hasMotherBase = true;
            layout.motherBase = {mother->name(), mother->transform().position()};
        }
    } else {
        std::vector<Area*> found;
        collect(roots, found);
        areas.assign(found.begin(), found.end());
    }
    for (std::size_t i = 0; i < areas.size(); ++i) layout.areas.push_back(readArea(*areas[i], static_cast<int>(i)));

    std::vector<engine::SplineTrackComponent*> riders;
    collect(roots, riders);
    for (const engine::SplineTrackComponent* rider : riders) {
        // The first rider that has a track supplies both the track and its duration, so the two
        // belong together. If there is none, the track stays empty and the duration keeps its
        // default of 1.
        if (const engine::PathComponent* track = rider->track.get()) {
            layout.track = trackOf(*track);
            layout.trackDuration = rider->animation.duration();
            break;
        }
    }
    // The scenery's solids: boxes outside every area and the mother base
    // (gates, buildings and the mother base are drawn as themselves).
    std::vector<const engine::GameObject*> owned;
    for (const Area* area : areas) owned.push_back(&area->gameObject());
    if (!controllers.empty())
        if (const engine::GameObject* mother = controllers.front()->motherBase.get()) owned.push_back(mother);
    std::vector<engine::BoxCollider*> boxes;
    collect(roots, boxes);
    for (const engine::BoxCollider* box : boxes) {
        if (box->isTrigger()) continue;
        const engine::GameObject& o = box->gameObject();
        if (std::any_of(owned.begin(), owned.end(), [&o](const engine::GameObject* a) { return &o == a || o.isChildOf(*a); }))
            continue;
        const engine::Transform& t = o.transform();
        const glm::vec3 scale = glm::abs(t.lossyScale());
        LayoutWall wall;
        // The collider's centre can be offset from its object, so the object's position alone
        // would misplace the wall.
        wall.centre = t.transformPoint(box->center());
        wall.right = t.right();
        wall.forward = t.forward();
        // The second component is the box's z length, not its height. Box size (2, 5, 4) under
        // scale (3, 1, 2) gives (6, 8).
        wall.size = {std::abs(box->size().x) * scale.x, std::abs(box->size().z) * scale.z};
        layout.walls.push_back(wall);
    }
    return layout;
}
