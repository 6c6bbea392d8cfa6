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

    void awake() override;
    void SetView(bool flag);
    void SkillButtonPressed(SKILL_TREE_TYPE tree, std::int32_t number);
    void UpgradeButtonPressed();
    void OutsideAreaTouched();
    void Refresh();

    std::vector<SkillCardView> cards;
    engine::ObjectHandle upgradePanel, upgradeButton;
    engine::Handle<engine::Text> headerText, descriptionText, upgradeCostText;
    std::vector<engine::Handle<engine::ScrollRect>> columns;
    // The cell the panel shows.
    SKILL_TREE_TYPE panelTree = SKILL_TREE_TYPE::PAYLOAD;
    std::int32_t panelCell = 0;

private:
    const SkillTreeData* Tree(SKILL_TREE_TYPE type) const;
    void BuildColumn(SKILL_TREE_TYPE type, float x);
    void ScrollTo(SKILL_TREE_TYPE type, std::int32_t number);
    bool shown_ = false;
};
