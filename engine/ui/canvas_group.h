#pragma once
// Fades and gates a whole UI subtree. Alphas multiply through nested groups,
// and so do the two switches: any group above saying "not interactable"
// makes every widget below ignore clicks (they still catch the pointer), and
// any saying "no raycasts" lets the pointer pass through to what is behind.
// `ignoreParentGroups` starts a fresh chain at this group.
#include "engine/component.h"

namespace engine {

class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    static void describeFields(ComponentFields<CanvasGroup>& f);
};

// Masks clip everything below them to their rectangle, in drawing and in
// raycasts. The mask's own image is drawn only with `showMaskGraphic`.
class Mask : public ComponentOf<Mask> {
public:
    bool showMaskGraphic = true;
    static void describeFields(ComponentFields<Mask>& f);
};

// Overrides how a layout group treats this element.
class LayoutElement : public ComponentOf<LayoutElement> {
public:
    bool ignoreLayout = false;
    // Below 0: unset, the element's current size is used.
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    static void describeFields(ComponentFields<LayoutElement>& f);
};

}  // namespace engine
