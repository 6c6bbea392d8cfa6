/*
 * Sells skill cells in order and builds the texts that describe them. The saved progress of a tree
 * drives everything: Cells compares each cell number with it to choose a look, and Buy accepts
 * only the cell that equals it. A purchase charges the coins, raises the attribute and the tree in
 * the saved record, stores that record and then reports to analytics. Description only reads,
 * pairing the live value with the value at a given level.
 */
#include "game/core/meta/skill_shop.h"

#include <charconv>
#include <cmath>

#include "game/core/analytics_event_call.h"
#include "game/core/data/game_database.h"
#include "game/core/game_manager.h"
#include "game/core/live_progress.h"

std::string DefaultNumberText(float value) {
    // Infinities and NaN get their own spelling here, because std::to_chars would write them as
    // "inf" and "nan".
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    char buffer[32];
    // Without a format argument std::to_chars picks the shortest text that reads back as the same
    // float. It writes no terminating null, so the string is built from the start and end
    // pointers.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return "0";
    return std::string(buffer, end);
}

std::int32_t SkillShop::Progress(GameManager& gm, SKILL_TREE_TYPE tree) {
    return gm.GetSkillTreeSavedData().GetSkillTreeProgress(tree);
}

std::vector<SkillCell> SkillShop::Cells(GameManager& gm, const SkillTreeData& tree, const SkillCellPrices& prices) {
    const std::int32_t progress = Progress(gm, tree.skillTreeType);
    std::vector<SkillCell> cells;
    cells.reserve(tree.skillAttributes.size());
    for (std::size_t k = 0; k < tree.skillAttributes.size(); ++k) {
        SkillCell cell;
        cell.number = static_cast<std::int32_t>(k) + 1;
        cell.attribute = tree.skillAttributes[k];
        // The level lookup takes the 0-based index, while the state and the price below use the
        // 1-based number. Mixing them would shift a cell by one.
        cell.levelBefore = tree.GetAttributeBasedLevelFromIndex(cell.attribute, static_cast<std::int32_t>(k));
        // With progress 3, cells 1 and 2 are Bought, cell 3 is Buyable and the rest are Locked. In
        // a tree of three cells, progress 4 makes them all Bought.
        cell.state = cell.number < progress    ? SkillCellState::Bought
                     : cell.number == progress ? SkillCellState::Buyable
                                               : SkillCellState::Locked;
        cell.cost = prices.GetUpgradeCost(cell.number);
        cells.push_back(cell);
    }
    return cells;
}

PurchaseResult SkillShop::Buy(GameManager& gm, const SkillTreeData& tree, const SkillCellPrices& prices,
                              std::int32_t cellNumber) {
    OnSkillUpgrade.raise();
    const std::int32_t progress = Progress(gm, tree.skillTreeType);
    if (cellNumber != progress) return PurchaseResult::Ignored;
    // In a finished tree the progress is one past the last cell, so a matching number can pass the
    // test above: with 9 cells, cell 10 equals progress 10. This keeps the index below within the
    // list.
    if (cellNumber < 1 || cellNumber > static_cast<std::int32_t>(tree.skillAttributes.size()))
        return PurchaseResult::Ignored;  // the tree is complete
    const SKILL_TREE_ATTRIBUTE_TYPE attribute = tree.skillAttributes[static_cast<std::size_t>(cellNumber - 1)];
    const std::int32_t price = prices.GetUpgradeCost(cellNumber);
    if (gm.GetCoinAmount() < price) return PurchaseResult::NotEnoughCoin;

    gm.UpdateCoinAmount(-price);
    // A reference to the saved record: both changes are made on it before the single store, so the
    // attribute and the tree are stored together.
    SkillTreeSavedData& saved = gm.GetSkillTreeSavedData();
    saved.UpdateSkillTreeAttributeLevel(attribute);
    saved.UpdateSkillTreeLevel(tree.skillTreeType);
    gm.UpdateSkillTreeSavedData(saved);

    const std::string name{enumName(attribute)};
    // The lookup gives the level before this cell, so adding 1 reports the level just bought.
    const AnalyticsId upgrade = AnalyticsEventCall::ItemUpgradeEvent(
        name, tree.GetAttributeBasedLevelFromIndex(attribute, cellNumber - 1) + 1);
    AnalyticsEventCall::CurrencyEvent(engine::ResourceFlow::Sink, REWARD_TYPE::COIN, price, gm.GetCoinAmount(),
                                      "SkillUpgrade", name, upgrade);
    return PurchaseResult::Done;
}

SKILL_TREE_TYPE SkillShop::TreeOf(SKILL_TREE_ATTRIBUTE_TYPE skill) {
    // Relies on the enum order: every power-up attribute must be numbered below PAYLOAD_HEALTH.
    // Attribute 5 gives POWERUP and 6 gives PAYLOAD, so a new power-up attribute added after the
    // payload ones would land in the wrong tree.
    return toInt(skill) < toInt(SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH) ? SKILL_TREE_TYPE::POWERUP
                                                                          : SKILL_TREE_TYPE::PAYLOAD;
}

namespace {

// Puts the change on a second line, with the unit inside each colour tag. From "3", to "2.5" and
// unit "s" read as "3s -> 2.5s", the old value in one colour and the new in another.
std::string describe(std::string_view head, const std::string& from, const std::string& to, std::string_view unit) {
    std::string text{head};
    text += "\n<color=#F3B40B>" + from + std::string{unit} + "</color> -> <color=#3BFF34>" + to + std::string{unit} +
            "</color>";
    return text;
}

}  // namespace

std::string SkillShop::Description(const GameDatabase& db, SKILL_TREE_ATTRIBUTE_TYPE skill, std::int32_t level) {
    const GameProgress& p = LiveProgress::Get();
    using A = SKILL_TREE_ATTRIBUTE_TYPE;
    // The flag picks between damage, shown without a unit, and refresh time, shown in seconds. The
    // first number follows the live progress and the second the `level` argument. A power-up
    // absent from the database gives an empty text.
    auto powerup = [&](POWERUP_TYPE type, bool damage, std::string_view head) -> std::string {
        const PowerupData* data = db.powerupOfType(type);
        if (data == nullptr) return {};
        if (damage)
            return describe(head, DefaultNumberText(data->GetDamage(p)), DefaultNumberText(data->GetDamageForLevel(level)), "");
        return describe(head, DefaultNumberText(data->GetRefreshTime(p)),
                        DefaultNumberText(data->GetLevelRefreshTimeForLevel(level)), "s");
    };
    const PayloadData& payload = db.payload();
    switch (skill) {
        case A::DRONE_DAMAGE: return powerup(POWERUP_TYPE::DRONE, true, "Increase Drone Damage");
        case A::DRONE_REFRESH_TIME: return powerup(POWERUP_TYPE::DRONE, false, "Decrease Drone Attack Delay");
        case A::ARTILLERY_DAMAGE: return powerup(POWERUP_TYPE::ARTILLERY, true, "Increase Artillery Damage");
        case A::ARTILLERY_REFRESH_TIME:
            return powerup(POWERUP_TYPE::ARTILLERY, false, "Decrease Artillery Refresh Time");
        case A::FRENZY_GRANADE_DAMAGE: return powerup(POWERUP_TYPE::FRENZY_GRANADE, true, "Increase Granade Damage");
        case A::FRENZY_GRANADE_REFRESH_TIME:
            return powerup(POWERUP_TYPE::FRENZY_GRANADE, false, "Decrease Granade Refresh Time");
        case A::PAYLOAD_HEALTH:
            return describe("Increase Payload Health", std::to_string(payload.GetHealth(p)),
                            DefaultNumberText(payload.GetHealthForLevel(level)), "");
        case A::PAYLOAD_DAMAGE:
            return describe("Increase Payload Damage", DefaultNumberText(payload.GetDamage(p)),
                            DefaultNumberText(payload.GetDamageForLevel(level)), "");
        case A::PAYLOAD_HEALTH_REGEN:
            return describe("Increase Payload Health Recovery", DefaultNumberText(payload.GetHealthRegen(p)),
                            DefaultNumberText(payload.GetHealthRegenForLevel(level)), "");
    }
    // The switch has no default, so a value outside the enum ends here with an empty text.
    return {};
}
