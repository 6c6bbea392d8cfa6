/*
 * Measures and places UI children in rows, columns and grids. A rebuild makes two passes over the
 * active hierarchy: fitToContent sets group sizes from preferredSize, then placeChildren writes
 * the children's anchors, positions and sizes. Both passes get their children from layoutChildren,
 * so they agree on which elements take part. Offsets are computed from the top-left with y down,
 * and placeAt converts them to the y-up anchored position.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Column (x) and row-from-top (y) of an alignment, as fractions 0, 0.5, 1.
glm::vec2 alignmentFactors(UiAlignment a) {
    // Relies on the enum running row by row in threes: MiddleRight is 5, so 5 % 3 = 2 gives x 1.0
    // and 5 / 3 = 1 gives y 0.5.
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

glm::vec2 preferredOf(const RectTransform& child, glm::vec2 parentSize) {
    glm::vec2 size = child.sizeIn(parentSize);
    // A negative preferred value means "not set" and leaves the size from the anchors on that
    // axis; zero is a real request. A disabled LayoutElement has no effect, because parts() leaves
    // it out.
    if (const LayoutElement* e = child.parts().layoutElement) {
        if (e->preferredWidth >= 0.0f) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0.0f) size.y = e->preferredHeight;
    }
    return size;
}

// Puts a child's top-left corner at `offset` from the group's top-left
// (x right, y down) with the given size.
void placeAt(RectTransform& child, glm::vec2 offsetFromTopLeft, glm::vec2 size) {
    // With both anchors on the same corner the span is zero, so sizeDelta is the whole size and a
    // later resize of the group doesn't stretch the child.
    child.anchorMin = glm::vec2(0.0f, 1.0f);
    child.anchorMax = glm::vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    // The anchored position locates the pivot, not the corner. Offset (10, 20), size (100, 40) and
    // a centred pivot give x = 10 + 50 = 60 and y = -(20 + 20) = -40.
    child.anchoredPosition = {offsetFromTopLeft.x + child.pivot.x * size.x,
                              -(offsetFromTopLeft.y + (1.0f - child.pivot.y) * size.y)};
}

glm::vec2 paddingTotal(const UiPadding& p) { return {p.left + p.right, p.top + p.bottom}; }

template <class Visit> void visitGroupsOf(GameObject& o, Visit& visit) {
    for (const auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled()) continue;
        if (LayoutGroup* g = dynamic_cast<LayoutGroup*>(c.get())) visit(*g);
    }
}

// Children by id: a group's placement never adds or removes objects.
template <class Visit> void forEachGroupPostOrder(GameObject& o, Visit& visit) {
    // An inactive object ends the walk for its whole subtree, so groups below it keep their last
    // layout.
    if (!o.activeInHierarchy()) return;
    for (ObjectId id : o.childIds()) {
        if (GameObject* c = o.engine().object(id)) forEachGroupPostOrder(*c, visit);
    }
    visitGroupsOf(o, visit);
}

template <class Visit> void forEachGroupPreOrder(GameObject& o, Visit& visit) {
    if (!o.activeInHierarchy()) return;
    visitGroupsOf(o, visit);
    for (ObjectId id : o.childIds()) {
        if (GameObject* c = o.engine().object(id)) forEachGroupPreOrder(*c, visit);
    }
}

}  // namespace

void LayoutGroup::fitToContent() {
    if (!fitWidth && !fitHeight) return;
    RectTransform* own = getComponent<RectTransform>();
    if (!own) return;
    // Measured once, before either axis is written, so a flexible grid's height follows from the
    // width it had on entry.
    const glm::vec2 want = preferredSize();
    if (fitWidth) own->setSizeAxis(0, want.x);
    if (fitHeight) own->setSizeAxis(1, want.y);
}

void LayoutGroup::onEnable() { UiSystem::of(engine()).enlist(*this); }
void LayoutGroup::onDisable() {
    if (UiSystem* ui = engine().findSystem<UiSystem>()) ui->delist(*this);
}

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (ObjectId id : gameObject().childIds()) {
        const GameObject* c = engine().object(id);
        if (!c || !c->activeInHierarchy()) continue;
        RectTransform* rt = c->getComponent<RectTransform>();
        if (!rt) continue;
        // The flag counts only while the LayoutElement is enabled; disabling that component puts
        // the child back into the layout.
        if (const LayoutElement* e = rt->parts().layoutElement; e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Adds sizes along the main axis and takes the largest across it. For a row of 100x40 and 60x50
// with spacing 10 and padding 5 on each side, the width is 100 + 60 + 10 + 10 = 180 and the height
// 50 + 10 = 60.
glm::vec2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
    const int main = axis_, cross = 1 - axis_;
    glm::vec2 total{0.0f};
    const RectTransform* own = getComponent<RectTransform>();
    const glm::vec2 ownSize = own ? own->size() : glm::vec2(0.0f);
    const std::vector<RectTransform*> children = layoutChildren();
    for (const RectTransform* c : children) {
        const glm::vec2 p = preferredOf(*c, ownSize);
        total[main] += p[main];
        total[cross] = std::max(total[cross], p[cross]);
    }
    if (!children.empty()) total[main] += spacing * static_cast<float>(children.size() - 1);
    return total + paddingTotal(padding);
}

void HorizontalOrVerticalLayoutGroup::placeChildren() {
    const RectTransform* own = getComponent<RectTransform>();
    if (!own) return;
    std::vector<RectTransform*> children = layoutChildren();
    if (children.empty()) return;
    if (reverseArrangement) std::reverse(children.begin(), children.end());

    const int main = axis_, cross = 1 - axis_;
    const glm::vec2 ownSize = own->size();
    // Padding larger than the rectangle leaves zero room instead of a negative size, which could
    // otherwise reach children that fill the cross axis.
    const glm::vec2 inner = glm::max(ownSize - paddingTotal(padding), glm::vec2(0.0f));
    const glm::vec2 align = alignmentFactors(childAlignment);
    const bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    const bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;

    std::vector<glm::vec2> sizes;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* c : children) {
        const glm::vec2 current = c->sizeIn(ownSize);
        // Sizes are gathered for the whole row before placing, because the spare space depends on
        // their sum. An axis the group doesn't control keeps the child's current size, even if its
        // LayoutElement prefers another.
        glm::vec2 s = controlMain || controlCross ? preferredOf(*c, ownSize) : current;
        if (!controlMain) s[main] = current[main];
        if (!controlCross) s[cross] = current[cross];
        if (controlCross && expandCross) s[cross] = inner[cross];
        sizes.push_back(s);
        used += s[main];
    }
    // With 300 inside, children of 100 and 60 and spacing 10, used is 170 and spare 130. Expansion
    // gives each child 65 more, so the slots are 165 and 125; without it, centring starts the row
    // at 65. Children that don't fit get no spare and run past the far edge.
    const float spare = std::max(0.0f, inner[main] - used);
    const float share = expandMain ? spare / static_cast<float>(children.size()) : 0.0f;
    // Without expansion the whole row is aligned inside the spare space.
    float cursor = expandMain ? 0.0f : spare * align[main];
    const glm::vec2 start{padding.left, padding.top};
    for (std::size_t i = 0; i < children.size(); ++i) {
        glm::vec2 s = sizes[i];
        float slot = s[main] + share;
        // A child whose size is controlled fills its slot; otherwise it keeps its size and is
        // aligned within the slot, so 100 centred in 165 starts 32.5 in.
        if (controlMain && expandMain) {
            s[main] = slot;
        }
        glm::vec2 offset{0.0f};
        offset[main] = cursor + (slot - s[main]) * align[main];
        offset[cross] = (inner[cross] - s[cross]) * align[cross];
        placeAt(*children[i], start + offset, s);
        cursor += slot + spacing;
    }
}

glm::ivec2 GridLayoutGroup::gridShape(int children) const {
    if (children <= 0) return {0, 0};
    int columns = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == GridConstraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        // Rounds up so that the children fit in the requested rows: 7 children in 3 rows need (7 +
        // 2) / 3 = 3 columns.
        columns = (children + rows - 1) / rows;
    } else {
        const RectTransform* own = getComponent<RectTransform>();
        const float width = own ? own->size().x - padding.left - padding.right : 0.0f;
        const float step = cellSize.x + spacing.x;
        // n columns have only n - 1 gaps, so one spacing is added to the width before dividing.
        // Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3; the small addend keeps
        // rounding error from losing a column that fits exactly.
        columns = step > 0.0f ? static_cast<int>(std::floor((width + spacing.x + 1e-3f) / step)) : 1;
        columns = std::max(1, columns);
    }
    // Unused columns would widen the block and throw off its alignment: 3 children under a
    // 5-column limit become 3 by 1.
    columns = std::min(columns, children);
    const int rows = (children + columns - 1) / columns;
    return {columns, rows};
}

glm::vec2 GridLayoutGroup::preferredSize() const {
    const glm::ivec2 shape = gridShape(static_cast<int>(layoutChildren().size()));
    glm::vec2 size{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        if (shape[axis] > 0) size[axis] = shape[axis] * cellSize[axis] + (shape[axis] - 1) * spacing[axis];
    }
    return size + paddingTotal(padding);
}

void GridLayoutGroup::placeChildren() {
    const RectTransform* own = getComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = layoutChildren();
    const glm::ivec2 shape = gridShape(static_cast<int>(children.size()));
    if (shape.x == 0) return;
    const glm::vec2 block = preferredSize() - paddingTotal(padding);
    const glm::vec2 inner = own->size() - paddingTotal(padding);
    // The block is aligned as a whole, so a partly filled last row still starts at the left
    // column. If the block is larger than the room, the difference is negative and a centred grid
    // overflows equally on both sides.
    const glm::vec2 start = glm::vec2(padding.left, padding.top) + (inner - block) * alignmentFactors(childAlignment);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // In 3 columns, child 4 lands in column 1, row 1; cells of 100 with spacing 10 put it 110
        // right and 110 down from the start.
        const int col = static_cast<int>(i) % shape.x, row = static_cast<int>(i) / shape.x;
        const glm::vec2 at = start + glm::vec2(col, row) * (cellSize + spacing);
        placeAt(*children[i], at, cellSize);
    }
}

void forceRebuildLayoutImmediate(RectTransform& root) {
    auto fit = [](LayoutGroup& g) { g.fitToContent(); };
    auto place = [](LayoutGroup& g) { g.placeChildren(); };
    // An outer group's preferred size reads its children's sizes, so inner groups must be fitted
    // first. Placing goes the other way because a parent may resize a nested group, which must
    // then place its own children in the final rectangle.
    forEachGroupPostOrder(root.gameObject(), fit);
    forEachGroupPreOrder(root.gameObject(), place);
}

}  // namespace engine
