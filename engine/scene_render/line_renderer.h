#pragma once
// A polyline (a laser beam, a drag path, a guide line) with a width and a
// material whose colour it takes; "_MainTex"/"_Noise" texture scales travel
// with the material (material_properties.h).
//
// A dashed line draws one dash and one gap every `dashLength` world units,
// divided by its material's "_Texture" scale x (the tiling). While the
// material's "_IsActive" is not 0 (unset counts as 1) the dashes flow
// towards the last point at `flowSpeed` units a second.
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/scene_render/gathered_component.h"

namespace engine {

template <class> class ComponentFields;

class LineRenderer : public GatheredComponent<LineRenderer> {
public:
    LineRenderer() : material_(std::make_shared<Material>()) {}
    // The material is copied whole (a copy never shares the original's, so
    // a tween of one beam's colour leaves the others); the slot stays the
    // original's; the fields come from the declared list.
    LineRenderer(const LineRenderer& other)
        : GatheredComponent<LineRenderer>(other), material_(std::make_shared<Material>(*other.material_)) {}

    int positionCount() const { return static_cast<int>(points_.size()); }
    void setPositionCount(int count);  // new points start at the origin
    // Out-of-range indices are ignored (read as the origin).
    void setPosition(int index, const glm::vec3& point);
    glm::vec3 position(int index) const;
    void setPositions(std::vector<glm::vec3> points) { points_ = std::move(points); }
    const std::vector<glm::vec3>& positions() const { return points_; }

    bool isShown() const { return enabled(); }
    void setShown(bool shown) { setEnabled(shown); }

    // World space (default) or relative to the object.
    bool useWorldSpace = true;
    float width = 0.1f;
    bool loop = false;
    float dashLength = 0.0f;  // 0 = solid
    float flowSpeed = 0.0f;

    // World units of one dash and gap now (0 = solid), and how far the dashes have flowed.
    float dashPeriod() const;
    float dashPhase() const { return dashPhase_; }
    // The render gather system calls it each frame.
    void advance(float dt);

    // Authored: positions, useWorldSpace, width, loop, color, dashLength, flowSpeed.
    static void describeFields(ComponentFields<LineRenderer>& f);

    Material& material() { return *material_; }
    const Material& material() const { return *material_; }
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void setMaterial(std::shared_ptr<Material> m) { if (m) material_ = std::move(m); }

    // The points in world space.
    std::vector<glm::vec3> worldPoints() const;


private:
    std::vector<glm::vec3> points_;
    std::shared_ptr<Material> material_;
    float dashPhase_ = 0.0f;
};

}  // namespace engine
