#pragma once
// Building interface elements in code (the HUD, demo scenes, tests): one
// place for the few lines every such builder repeats.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// A new child of `parent` with a rect laid out by anchors, pivot, anchored
// position and size delta.
inline RectTransform& createUiElement(Engine& engine, const std::string& name, GameObject& parent,
                                      glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                                      glm::vec2 sizeDelta) {
    auto& rt = engine.createObject(name, &parent).addComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = sizeDelta;
    return rt;
}

// A decorative image (it does not catch the pointer).
inline Image& addIconImage(GameObject& o, Icon icon, glm::vec4 color, float cornerRadius = 0.0f) {
    auto& img = o.addComponent<Image>();
    img.icon = icon;
    img.color = color;
    img.cornerRadius = cornerRadius;
    img.raycastTarget = false;
    return img;
}

}  // namespace engine
