#pragma once
// What drawing and raycasting carry down a canvas tree (internal to the UI system).
#include <optional>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::uiwalk {

struct NodeState {
    RectTransform::Placement placement;
    UiParts parts;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    float rotationDegrees = 0.0f;  // clockwise on screen
};

// The element's state under its parent's; nullopt when it is not part of
// the drawn tree (inactive, or no rect transform).
inline std::optional<NodeState> enter(const GameObject& o, const NodeState* parent) {
    if (!o.activeInHierarchy()) return std::nullopt;
    const RectTransform* rt = o.getComponent<RectTransform>();
    if (!rt) return std::nullopt;
    NodeState s = parent ? *parent : NodeState{};
    s.placement = parent ? rt->placeIn(parent->placement) : rt->placement();
    s.parts = rt->parts();
    const glm::quat& q = o.transform().localRotation();
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) s.rotationDegrees -= o.transform().localEulerAngles().z;
    if (const CanvasGroup* g = s.parts.group) {
        if (g->ignoreParentGroups) {
            s.alpha = g->alpha;
            s.blocksRaycasts = g->blocksRaycasts;
        } else {
            s.alpha *= g->alpha;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return s;
}

}  // namespace engine::uiwalk
