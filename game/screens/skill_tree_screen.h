#pragma once
// The SKILL view: the payload tree and the power-up tree side by side, each
// a scrolling column of cells bought from the bottom up, and one upgrade
// panel for the tapped cell (name, present -> next value, price). The rules
// are SkillShop's; a cell is marked bought the moment its purchase goes
// through, so a quick second tap finds nothing to buy.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "game/core/enums.h"

struct SkillTreeData;

struct SkillCardView {
    SKILL_TREE_TYPE tree = SKILL_TREE_TYPE::PAYLOAD;
    std::int32_t number = 1;
    engine::Handle<engine::Image> cardBg, icon;
    engine::Handle<engine::Text> label;
};

class SkillTreeScreen : public engine::ComponentOf<SkillTreeScreen> {
public:
    static void describeFields(engine::ComponentFields<SkillTreeScreen>&) {}
    // Cells kept beyond each edge of a column's view, so a drag never shows
    // a gap before the window catches up.
    static constexpr std::int32_t kCellsBeyondView = 2;

    void awake() override;
    void SetView(bool flag);
    void SkillButtonPressed(SKILL_TREE_TYPE tree, std::int32_t number);
    void UpgradeButtonPressed();
    void OutsideAreaTouched();
    void Refresh();

    // The cells that exist now (shown, each named "Cell<number>"), both trees.
    std::vector<SkillCardView> VisibleCards() const;
    // Card objects made for a tree so far (shown and pooled).
    std::size_t CardObjects(SKILL_TREE_TYPE tree) const;

    engine::ObjectHandle upgradePanel, upgradeButton;
    engine::Handle<engine::Text> headerText, descriptionText, upgradeCostText;
    std::vector<engine::Handle<engine::ScrollRect>> columns;
    // The cell the panel shows.
    SKILL_TREE_TYPE panelTree = SKILL_TREE_TYPE::PAYLOAD;
    std::int32_t panelCell = 0;

private:
    // A tree's column: only the cells near its view exist; a card leaving
    // the window goes back to the column's pool and is the next one shown.
    struct Slot {
        engine::ObjectHandle object;
        SkillCardView view;  // number 0 while pooled
    };
    struct Column {
        SKILL_TREE_TYPE type = SKILL_TREE_TYPE::PAYLOAD;
        engine::Handle<engine::ScrollRect> scroll;
        engine::Handle<engine::RectTransform> content;
        std::int32_t count = 0;
        std::vector<Slot> slots;
    };
    const SkillTreeData* Tree(SKILL_TREE_TYPE type) const;
    void BuildColumn(SKILL_TREE_TYPE type, float x);
    void ScrollTo(SKILL_TREE_TYPE type, std::int32_t number);
    // Shows the cells of the column's window and pools the others.
    void UpdateWindow(std::size_t column);
    Slot& TakeSlot(std::size_t column);
    void Fill(Column& column, Slot& slot, std::int32_t number);
    void Paint(SkillCardView& view) const;
    std::vector<Column> columns_;
    bool shown_ = false;
};
