#pragma once
// Automatic rows, columns and grids. A layout group places its active
// children (those with a rect transform and no LayoutElement asking to be
// ignored) inside its rectangle less the padding: it sets their anchors to
// its top-left corner, their anchored positions and, where it controls
// sizes, their sizes. Groups are rebuilt by the UI system once a frame
// (after the late updates) and on demand with forceRebuildLayoutImmediate,
// for code that reads the children's rectangles right after changing them.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.h"

namespace engine {

class RectTransform;

enum class UiAlignment : std::int32_t {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct UiPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    UiPadding padding;
    UiAlignment childAlignment = UiAlignment::UpperLeft;
    // Grow or shrink the own rectangle to the children (a scroll view's
    // content), per axis. The anchors on that axis should not stretch.
    bool fitWidth = false;
    bool fitHeight = false;

    // The size the children need, padding included.
    virtual glm::vec2 preferredSize() const = 0;
    // Places the children in the current rectangle.
    virtual void placeChildren() = 0;
    // Sets the own size to preferredSize() on the fitted axes.
    void fitToContent();

    // Listed with the UI system while enabled (rebuilt every frame).
    void onEnable() override;
    void onDisable() override;

    // The children it lays out, in sibling order.
    std::vector<RectTransform*> layoutChildren() const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    // Set the children's sizes (to their preferred size, or the full cross size when expanding).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Share spare space along the row among the children / fill the cross axis.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    glm::vec2 preferredSize() const override;
    void placeChildren() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}
    int axis_;  // 0: a row, 1: a column
};

class HorizontalLayoutGroup : public ComponentOf<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : ComponentOf(0) {}
    static void describeFields(ComponentFields<HorizontalLayoutGroup>& f);
};

class VerticalLayoutGroup : public ComponentOf<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : ComponentOf(1) {}
    static void describeFields(ComponentFields<VerticalLayoutGroup>& f);
};

enum class GridConstraint : std::int32_t { Flexible = 0, FixedColumnCount, FixedRowCount };

// Fills rows left to right from the top, every child at the cell size.
class GridLayoutGroup : public ComponentOf<GridLayoutGroup, LayoutGroup> {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    glm::vec2 preferredSize() const override;
    void placeChildren() override;
    // Columns and rows for `children` children in the current width.
    glm::ivec2 gridShape(int children) const;
};

// Rebuilds every layout group in the subtree of `root` now: sizes that fit
// their content first (innermost first), then placements from the outside in.
void forceRebuildLayoutImmediate(RectTransform& root);

}  // namespace engine
