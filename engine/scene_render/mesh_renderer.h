#pragma once
// A shape (or a small composite model made of shapes) drawn at its object's
// transform with a material instance of its own. Shown while the component
// is enabled and its object active; `setShown(false)` hides it.
//
// Materials are shared_ptrs so the game can keep the ones it swaps in and
// out (a unit's normal body and its white hit flash) and ask which one is
// showing. The constructor gives each renderer a fresh instance, and a copy
// (instantiate) gets a deep copy of what the original shows: copies of a
// template never share the template's material.
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/shape.h"
#include "engine/scene_render/bounds.h"
#include "engine/scene_render/gathered_component.h"

namespace engine {

struct MeshPart {
    Shape shape = Shape::Cube;
    glm::mat4 local{1.0f};   // relative to the renderer's object
    glm::vec4 tint{1.0f};    // multiplies the material colour (a dark barrel on a grey turret)
};

class MeshRenderer : public GatheredComponent<MeshRenderer> {
public:
    MeshRenderer();
    explicit MeshRenderer(Shape shape, const Material& material = Material{});
    // The parts (models built in code) and the material as shown (copied
    // whole, every named property with it) are copied here; the slot stays
    // the original's; the declared fields come from their list.
    MeshRenderer(const MeshRenderer& other);

    // One shape filling the object's unit box.
    void setShape(Shape shape);
    // Composite models: parts drawn with the same material.
    MeshPart& addPart(Shape shape, const glm::mat4& local, glm::vec4 tint = glm::vec4(1.0f));
    void clearParts() { parts_.clear(); }
    const std::vector<MeshPart>& parts() const { return parts_; }

    bool isShown() const { return enabled(); }
    void setShown(bool shown) { setEnabled(shown); }

    // The material shown: edit it in place ("_DissolveAmount", "_FresnelPower").
    Material& material() { return *material_; }
    const Material& material() const { return *material_; }
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Shows another material (a hit flash) until the next call; null is ignored.
    void setMaterial(std::shared_ptr<Material> material);
    // Shows a fresh instance holding a copy of `material`.
    void setMaterialCopy(const Material& material) { material_ = std::make_shared<Material>(material); }
    bool showsMaterial(const std::shared_ptr<Material>& material) const { return material_ == material; }

    // World-space box around every part.
    Bounds bounds() const;


    // Authored: "shape" (of the first part), "color", "emission",
    // "fresnelPower" (the material's), "shown".
    static void describeFields(ComponentFields<MeshRenderer>& fields);

private:
    std::vector<MeshPart> parts_;
    std::shared_ptr<Material> material_;
};

template <> struct EnumFieldName<Shape> { static constexpr std::string_view name = "Shape"; };

}  // namespace engine
