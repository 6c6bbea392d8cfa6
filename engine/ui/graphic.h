#pragma once
// What a UI element shows. A Graphic is also what pointer raycasts hit: with
// `raycastTarget` on, its rectangle catches the pointer (even at alpha 0, so
// an invisible panel can still block touches).
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/render/canvas_commands.h"

namespace engine {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // Cut by enclosing masks (drawing and raycasts).
    bool maskable = true;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

// How an image is drawn for the render pass. InverseMask draws it only
// outside the nearest enclosing Mask's rectangle (a dimmed screen with a
// hole where the tutorial points).
enum class ImageMaterial : std::int32_t { Default = 0, InverseMask };

class Image : public ComponentOf<Image, Graphic> {
public:
    // A named sprite from the data; the front end draws its icon shape (see
    // UiSystem::setSpriteIcon). `icon` applies when the name is not known.
    std::string sprite;
    Icon icon = Icon::None;
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f;  // 0 = filled
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;    // 0..1
    ImageMaterial material = ImageMaterial::Default;
    // A pointer on the rectangle hits only where the fill has drawn (a
    // radial cooldown does not catch touches in its empty part).
    bool raycastOnlyFilled = false;
    static void describeFields(ComponentFields<Image>& f);
};

class Text : public ComponentOf<Text, Graphic> {
public:
    Text() { raycastTarget = false; }  // labels on buttons must not steal the button's touches
    explicit Text(std::string text) : Text() { this->text = std::move(text); }

    // "\n" breaks lines; <color=#RRGGBB> ... </color> colours runs.
    std::string text;
    float fontSize = 36.0f;  // canvas units
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;  // break at word boundaries to fit the width
    bool bold = false;
    glm::vec4 shadowColor{0.0f};
    static void describeFields(ComponentFields<Text>& f);
};

// The picture of a ModelStage (a 3D model drawn by the renderer into the
// interface), stretched over the element's rectangle and tinted by `color`.
// Nothing is drawn while `stage` names no enabled stage, and nothing at all
// in a headless run; the element still catches the pointer, so a component
// on it can turn the model by dragging.
class ModelImage : public ComponentOf<ModelImage, Graphic> {
public:
    ObjectHandle stage;
    static void describeFields(ComponentFields<ModelImage>& f);
};

}  // namespace engine
