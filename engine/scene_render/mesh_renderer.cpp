/*
 * Keeps a model as a list of parts that share one material, and exposes its first shape and
 * material values as authored fields. Constructors copy the material into an instance of their
 * own, while setMaterial() shares the caller's, so later edits through material() or the colour
 * fields reach every holder of it. bounds() combines the parts' boxes under the object's current
 * transform.
 */
#include "engine/scene_render/mesh_renderer.h"

#include "engine/game_object.h"
#include "engine/scene_render/render_gather_system.h"

namespace engine {

MeshRenderer::MeshRenderer() : MeshRenderer(Shape::Cube) {}

MeshRenderer::MeshRenderer(Shape shape, const Material& material)
    : parts_{MeshPart{shape, glm::mat4(1.0f), glm::vec4(1.0f)}}, material_(std::make_shared<Material>(material)) {}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : GatheredComponent<MeshRenderer>(other), parts_(other.parts_), material_(std::make_shared<Material>(*other.material_)) {}

void MeshRenderer::describeFields(ComponentFields<MeshRenderer>& fields) {
    using Self = MeshRenderer;
    // The shape names the first part only, so copying a composite model
    // through this field leaves its other parts alone.
    fields.property<Shape>("shape", [](const Self& r) { return r.parts_.empty() ? Shape::Cube : r.parts_.front().shape; },
                           [](Self& r, Shape shape) {
                               // With no parts there is nothing to rename, so a whole part is
                               // made; otherwise the first part keeps its local matrix and tint.
                               if (r.parts_.empty()) r.setShape(shape);
                               else r.parts_.front().shape = shape;
                           })
        .colour("color", [](const Self& r) { return r.material().color; }, [](Self& r, glm::vec4 c) { r.material().color = c; })
        .colour("emission", [](const Self& r) { return r.material().emissionColor; },
                [](Self& r, glm::vec4 c) { r.material().emissionColor = c; })
        .property<float>("fresnelPower", [](const Self& r) { return r.material().getFloat("_FresnelPower"); },
                         [](Self& r, float p) {
                             // A material without the property keeps none (an absent one reads 0).
                             if (p != 0.0f || r.material().hasFloat("_FresnelPower")) r.material().setFloat("_FresnelPower", p);
                         })
        .property<bool>("shown", [](const Self& r) { return r.isShown(); }, [](Self& r, bool shown) { r.setShown(shown); });
}

void MeshRenderer::setShape(Shape shape) { parts_.assign(1, MeshPart{shape, glm::mat4(1.0f), glm::vec4(1.0f)}); }

// The reference points into the parts vector, so it is good only until parts are next added,
// replaced or cleared.
MeshPart& MeshRenderer::addPart(Shape shape, const glm::mat4& local, glm::vec4 tint) {
    parts_.push_back(MeshPart{shape, local, tint});
    return parts_.back();
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    if (material) material_ = std::move(material);
}

Bounds MeshRenderer::bounds() const {
    const glm::mat4 world = transform().localToWorldMatrix();
    // This value is returned only when there are no parts.
    Bounds b{transform().position(), glm::vec3(0.0f)};
    bool first = true;
    for (const MeshPart& part : parts_) {
        const Bounds pb = Bounds::ofUnitBox(world * part.local);
        // The first part replaces the starting box instead of growing it. Otherwise a model lying
        // wholly to one side of its object's origin would get a box stretched back to that origin.
        if (first) b = pb; else b.encapsulate(pb);
        first = false;
    }
    return b;
}


}  // namespace engine
