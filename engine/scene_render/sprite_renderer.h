#pragma once
// A flat picture in the world (a ground marker, a placement circle): drawn
// as a quad of `size` world units on the object's XY plane, facing -Z, with
// an icon shape standing in for the named sprite.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/render/canvas_commands.h"
#include "engine/scene_render/bounds.h"
#include "engine/scene_render/gathered_component.h"

namespace engine {

class SpriteRenderer : public GatheredComponent<SpriteRenderer> {
public:
    SpriteRenderer() = default;
    // The renderer's slot stays the original's; the fields come from the
    // declared list.
    SpriteRenderer(const SpriteRenderer& other) : GatheredComponent<SpriteRenderer>(other) {}

    std::string sprite;          // the data's sprite name
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};  // world units before the object's scale
    bool flipX = false;
    bool flipY = false;

    // World-space box of the quad (zero depth on the object's Z).
    Bounds bounds() const;
    // The quad's world matrix (a unit quad carried to size and transform).
    glm::mat4 worldMatrix() const;


    // Authored: "sprite" (a sprite name), "color", "size", "flipX", "flipY".
    static void describeFields(ComponentFields<SpriteRenderer>& fields) {
        using Self = SpriteRenderer;
        fields.property<SpriteName>("sprite", [](const Self& s) { return SpriteName{s.sprite}; },
                                    [](Self& s, SpriteName name) { s.sprite = std::move(name.name); })
            .colour("color", &Self::color)
            .field("size", &Self::size)
            .field("flipX", &Self::flipX)
            .field("flipY", &Self::flipY);
    }

private:
};

}  // namespace engine
