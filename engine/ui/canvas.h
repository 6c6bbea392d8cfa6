#pragma once
// The root of a UI tree. Screen canvases are laid out in canvas units from a
// reference resolution (a portrait phone, 1080x1920) scaled to the window;
// world canvases sit in the world on their object's transform, x right and y
// up in its plane, one canvas unit per local unit (scale the object down, e.g.
// 0.01, for a health bar). Screen canvases draw over the world canvases, in
// sorting order (ties: creation order). A Canvas below another canvas is part
// of that canvas and its own settings are ignored.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class CanvasRenderMode : std::int32_t { ScreenSpace = 0, WorldSpace };
enum class CanvasScaleMode : std::int32_t { ConstantPixelSize = 0, ScaleWithScreenSize };
// How a screen canvas uses a window whose shape differs from the reference.
// All three span or centre on the window; anchors reach the canvas's edges.
//  Expand: the whole reference always fits (scale of the tighter side) and
//    the canvas grows along the other: a taller phone gets more height, a
//    landscape desktop more width with the portrait layout in the middle.
//  MatchWidthOrHeight: the scale blends the two sides' ratios by
//    `matchWidthOrHeight`; parts of the reference may fall off the window.
//  Letterbox: the reference shape itself, centred and as large as fits;
//    the bars beside or above it are left to the world.
enum class ScreenFit : std::int32_t { Expand = 0, MatchWidthOrHeight, Letterbox };

class Canvas : public ComponentOf<Canvas> {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;  // MatchWidthOrHeight: 0 = width decides, 1 = height, between: a log blend
    ScreenFit screenFit = ScreenFit::Expand;
    float constantScaleFactor = 1.0f;  // ConstantPixelSize: pixels per canvas unit (before the UI scale)
    static void describeFields(ComponentFields<Canvas>& f);

    // A screen canvas in the window: pixels per canvas unit, the canvas's size
    // in canvas units and the pixel of its top-left corner.
    struct ScreenLayout {
        float scale = 1.0f;
        glm::vec2 size{0.0f};
        glm::vec2 origin{0.0f};
    };
    ScreenLayout screenLayout() const;
    // Canvas units: from the window for screen canvases, from the object's
    // rect transform for world canvases.
    glm::vec2 size() const;
    bool isScreenSpace() const { return renderMode == CanvasRenderMode::ScreenSpace; }
    // No canvas above this one.
    bool isRootCanvas() const;

    // Screen canvases: canvas space <-> window pixels (y down).
    glm::vec2 canvasToScreen(glm::vec2 p) const;
    glm::vec2 screenToCanvas(glm::vec2 pixel) const;
    // World canvases: canvas space <-> the world (through the object's transform).
    glm::vec3 canvasToWorld(glm::vec2 p) const;
    glm::vec2 worldToCanvas(const glm::vec3& world) const;

    // The root rectangle: the whole canvas, its pivot the rect transform's.
    UiRect rootRect(glm::vec2 pivot) const;

    // Enabled canvases are listed with the Engine's UI system (added on first use).
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
