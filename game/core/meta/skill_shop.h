#pragma once
// The two skill trees: cells bought one after the other with coins, each
// raising one attribute by a level, over the saved skill-tree record.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/event.h"
#include "game/core/data/data_records.h"
#include "game/core/meta/purchase.h"

class GameManager;
class GameDatabase;

enum class SkillCellState : std::int32_t { Bought = 0, Buyable = 1, Locked = 2 };

struct SkillCell {
    std::int32_t number = 1;  // 1-based position in the tree
    SKILL_TREE_ATTRIBUTE_TYPE attribute = SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE;
    std::int32_t levelBefore = 1;  // the attribute's level before this cell
    SkillCellState state = SkillCellState::Locked;
    std::int32_t cost = 0;
};

class SkillShop {
public:
    SkillShop() = delete;

    // A cell was tapped / the buy button was pressed (before any check).
    static inline engine::Event<> OnSkillButtonPressed;
    static inline engine::Event<> OnSkillUpgrade;

    // The tree's progress: the number of the next cell to buy (1 for none bought).
    static std::int32_t Progress(GameManager& gm, SKILL_TREE_TYPE tree);
    static std::vector<SkillCell> Cells(GameManager& gm, const SkillTreeData& tree, const SkillCellPrices& prices);

    // Buys cell `cellNumber` of `tree`. Only the cell whose number equals the
    // saved progress is bought, and the attribute raised is the one the tree
    // names for that cell: a stale second tap on a card just bought (or on
    // a panel left open on another card) is ignored instead of buying the
    // next cell under the wrong attribute.
    static PurchaseResult Buy(GameManager& gm, const SkillTreeData& tree, const SkillCellPrices& prices,
                              std::int32_t cellNumber);

    // The upgrade panel's text: the attribute's present value and its value
    // at `level` from the payload and power-up data (empty for an unknown
    // attribute or without the data).
    static std::string Description(const GameDatabase& db, SKILL_TREE_ATTRIBUTE_TYPE skill, std::int32_t level);
    // Attributes 0-5 belong to the power-up tree, 6-8 to the payload tree.
    static SKILL_TREE_TYPE TreeOf(SKILL_TREE_ATTRIBUTE_TYPE skill);
};

// A number as the skill texts print it: the shortest text that reads back
// as the same float ("3", "12.5", "0.1").
std::string DefaultNumberText(float value);
