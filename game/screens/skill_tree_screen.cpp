/*
 * Shows the two skill trees as scrolling columns and sells their cells through a shared panel. A
 * column creates card objects only for the cells in or near its view: scrolling calls
 * UpdateWindow(), which frees the cards that left and refills them for the cells that came in.
 * Cell numbers start at 1, and a slot with number 0 is free. SkillShop::Progress() gives the
 * number of the cell to buy next, and colours, scrolling and the buy button all follow from it. A
 * tap stores the chosen cell in panelTree and panelCell, which UpgradeButtonPressed() then buys.
 */
#include "game/screens/skill_tree_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_elements.h"
#include "game/core/analytics_event_call.h"
#include "game/core/data/game_database.h"
#include "game/core/game_data.h"
#include "game/core/game_manager.h"
#include "game/core/meta/skill_shop.h"
#include "game/core/statics.h"
#include "game/screens/meta_feedback.h"
#include "game/screens/meta_widgets.h"

namespace {
using glm::vec2;
using glm::vec4;
using meta_ui::Box;
using meta_ui::Label;
using meta_ui::Panel;

// Cells repeat every 180 units (150 + 30), with 30 of padding at both ends. Ten cells therefore
// need 60 + 1500 + 270 = 1830 units, about two column heights.
constexpr float kCellHeight = 150.0F;
constexpr float kSpacing = 30.0F;
constexpr float kPadding = 30.0F;
constexpr float kColumnHeight = 900.0F;

// Attributes without a case of their own, such as the damage ones, get the star.
engine::Icon iconOf(SKILL_TREE_ATTRIBUTE_TYPE a) {
    switch (a) {
        case SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH: return engine::Icon::Heart;
        case SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN: return engine::Icon::Plus;
        case SKILL_TREE_ATTRIBUTE_TYPE::DRONE_REFRESH_TIME:
        case SKILL_TREE_ATTRIBUTE_TYPE::ARTILLERY_REFRESH_TIME:
        case SKILL_TREE_ATTRIBUTE_TYPE::FRENZY_GRANADE_REFRESH_TIME: return engine::Icon::Bolt;
        default: return engine::Icon::Star;
    }
}

// The line break splits the name over two lines of the narrow card. A value outside the listed
// ones gives an empty name.
std::string shortName(SKILL_TREE_ATTRIBUTE_TYPE a) {
    switch (a) {
        case SKILL_TREE_ATTRIBUTE_TYPE::DRONE_DAMAGE: return "Drone\nDamage";
        case SKILL_TREE_ATTRIBUTE_TYPE::DRONE_REFRESH_TIME: return "Drone\nDelay";
        case SKILL_TREE_ATTRIBUTE_TYPE::ARTILLERY_DAMAGE: return "Artillery\nDamage";
        case SKILL_TREE_ATTRIBUTE_TYPE::ARTILLERY_REFRESH_TIME: return "Artillery\nRefresh";
        case SKILL_TREE_ATTRIBUTE_TYPE::FRENZY_GRANADE_DAMAGE: return "Grenade\nDamage";
        case SKILL_TREE_ATTRIBUTE_TYPE::FRENZY_GRANADE_REFRESH_TIME: return "Grenade\nRefresh";
        case SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH: return "Payload\nHealth";
        case SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_DAMAGE: return "Payload\nDamage";
        case SKILL_TREE_ATTRIBUTE_TYPE::PAYLOAD_HEALTH_REGEN: return "Payload\nRecovery";
    }
    return "";
}

}  // namespace

// Null when there is no database; callers treat that as an empty tree or do nothing.
const SkillTreeData* SkillTreeScreen::Tree(SKILL_TREE_TYPE type) const {
    const GameDatabase* db = GameData::Get();
    return db ? db->skillTreeOfType(type) : nullptr;
}

void SkillTreeScreen::awake() {
    engine::Engine& e = engine();
    engine::GameObject& root = gameObject();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>().stretchToParent();
    Label(e, root, "Title", {0.5F, 1}, {0, -70}, {900, 90}, "SKILLS", 64);
    Label(e, root, "PayloadName", {0.5F, 1}, {-260, -160}, {480, 60}, "PAYLOAD", 44);
    Label(e, root, "PowerupName", {0.5F, 1}, {260, -160}, {480, 60}, "POWER-UPS", 44);
    // The payload column must be built first: ScrollTo() takes columns[0] for PAYLOAD and
    // columns[1] for POWERUP.
    BuildColumn(SKILL_TREE_TYPE::PAYLOAD, -260);
    BuildColumn(SKILL_TREE_TYPE::POWERUP, 260);

    // The upgrade panel for the tapped cell.
    engine::GameObject& panel = Box(e, "UpgradePanel", root, {0.5F, 0}, {0, 170}, {1000, 300}).gameObject();
    Panel(panel, vec4(0.10F, 0.12F, 0.17F, 0.98F), 30);
    headerText = Label(e, panel, "Header", {0, 1}, {330, -50}, {600, 60}, "", 44, engine::HorizontalAlign::Left);
    descriptionText = Label(e, panel, "Description", {0, 1}, {330, -170}, {600, 160}, "", 36,
                            engine::HorizontalAlign::Left);
    meta_ui::ButtonParts buy = meta_ui::MakeButton(e, panel, "Upgrade", {1, 0.5F}, {-170, 0}, {280, 140}, "",
                                                   meta_ui::kButton, [this] { UpgradeButtonPressed(); }, 40);
    upgradeButton = *buy.object;
    upgradeCostText = *buy.caption;
    upgradePanel = panel;
    // Stays hidden until a tap on a cell fills it.
    panel.setActive(false);
    Refresh();
}

void SkillTreeScreen::BuildColumn(SKILL_TREE_TYPE type, float x) {
    engine::Engine& e = engine();
    const SkillTreeData* tree = Tree(type);
    engine::GameObject& column = Box(e, std::string(enumName(type)) + "Tree", gameObject(), {0.5F, 1}, {x, -660},
                                     {480, kColumnHeight})
                                     .gameObject();
    Panel(column, vec4(0.08F, 0.09F, 0.12F, 0.9F), 24);
    // Clips the cards that reach past the column's edges, among them the spare ones kept beyond
    // the view.
    column.addComponent<engine::Mask>();
    auto& scroll = column.addComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    const std::size_t count = tree ? tree->skillAttributes.size() : 0;
    // The test for zero matters because count is unsigned: 0 - 1 would wrap round to a huge number
    // and give an absurd height.
    const float height = kPadding * 2 + static_cast<float>(count) * kCellHeight +
                         static_cast<float>(count > 0 ? count - 1 : 0) * kSpacing;
    // Anchored and pivoted at the bottom, so cell 1 sits lowest and the tree grows upwards. The
    // height is at least that of the column, so a short tree still fills it.
    auto& content = engine::createUiElement(e, "Content", column, {0, 0}, {1, 0}, {0.5F, 0}, {0, 0},
                                            {0, std::max(height, kColumnHeight)});
    scroll.content = content;
    columns.push_back(scroll);
    Column c;
    c.type = type;
    c.scroll = scroll;
    c.content = content;
    c.count = static_cast<std::int32_t>(count);
    // The listeners keep this index and not a reference, because adding another column may move
    // the stored ones.
    const std::size_t index = columns_.size();
    columns_.push_back(std::move(c));
    scroll.onValueChanged.addListener([this, index](glm::vec2) { UpdateWindow(index); });
    // Fills the column once now, without waiting for the first scroll event.
    UpdateWindow(index);
}

// Hands out a free slot or makes a new one. The caller must Fill() it before asking for another,
// since a slot whose number is still 0 would be handed out again.
SkillTreeScreen::Slot& SkillTreeScreen::TakeSlot(std::size_t index) {
    Column& column = columns_[index];
    for (Slot& slot : column.slots) {
        if (slot.view.number == 0) return slot;
    }
    // None free: one more card, made once and reused from then on.
    engine::Engine& e = engine();
    engine::GameObject& cell = Box(e, "Cell", column.content->gameObject(), {0.5F, 0}, {0, 0}, {400, kCellHeight})
                                   .gameObject();
    // Fill() places a cell by its middle, so the pivot has to be central.
    cell.getComponent<engine::RectTransform>()->pivot = {0.5F, 0.5F};
    const std::size_t slotIndex = column.slots.size();
    Slot slot;
    slot.object = cell;
    slot.view.tree = column.type;
    slot.view.number = 0;
    slot.view.cardBg = Panel(cell, meta_ui::kCard, 24);
    // The slot shows different cells over time, so the listener looks up the number at the moment
    // of the press and does not capture it. A slot that is free by then ignores the press.
    cell.addComponent<engine::Button>().onClick.addListener([this, index, slotIndex] {
        const Slot& pressed = columns_[index].slots[slotIndex];
        if (pressed.view.number > 0) SkillButtonPressed(pressed.view.tree, pressed.view.number);
    });
    slot.view.icon = engine::addIconImage(Box(e, "Icon", cell, {0, 0.5F}, {80, 0}, {100, 100}).gameObject(),
                                          engine::Icon::Star, meta_ui::kWhite);
    slot.view.label = Label(e, cell, "Name", {0, 0.5F}, {260, 0}, {260, 130}, "", 32, engine::HorizontalAlign::Left);
    column.slots.push_back(std::move(slot));
    return column.slots.back();
}

// number must lie between 1 and the tree's size; it is reduced by one to index the attribute list.
void SkillTreeScreen::Fill(Column& column, Slot& slot, std::int32_t number) {
    const SkillTreeData* tree = Tree(column.type);
    if (!tree) return;
    const SKILL_TREE_ATTRIBUTE_TYPE attribute = tree->skillAttributes[static_cast<std::size_t>(number - 1)];
    // Set before Paint(), which skips views with number 0.
    slot.view.number = number;
    engine::GameObject* cell = slot.object.get();
    if (!cell) return;
    // The name is the cell's number, so a path like "Content/Cell1" finds it while it is shown.
    cell->setName("Cell" + std::to_string(number));
    // The middle of the cell, measured from the content's bottom: cell 1 is at 30 + 0 + 75 = 105,
    // cell 2 at 285.
    const float y = kPadding + static_cast<float>(number - 1) * (kCellHeight + kSpacing) + kCellHeight * 0.5F;
    cell->getComponent<engine::RectTransform>()->anchoredPosition = {0.0F, y};
    slot.view.icon->icon = iconOf(attribute);
    slot.view.label->text = std::to_string(number) + ". " + shortName(attribute);
    Paint(slot.view);
    cell->setActive(true);
}

// Brings the cards in line with the scroll position. It can be called at any time: cells that are
// already present keep their card and are not refilled.
void SkillTreeScreen::UpdateWindow(std::size_t index) {
    Column& column = columns_[index];
    const engine::RectTransform* content = column.content.get();
    const engine::ScrollRect* scroll = column.scroll.get();
    if (!content || !scroll || column.count == 0) return;
    // The part of the content the column shows, from the content's bottom.
    const float viewHeight = scroll->getComponent<engine::RectTransform>()->canvasRect().size.y;
    // The length that can be scrolled. With ten cells (1830) and a view 900 high it is 930, so
    // scroll position 0.5 puts the lower edge of the view at 465.
    const float hidden = std::max(0.0F, content->canvasRect().size.y - viewHeight);
    const float bottom = scroll->verticalNormalizedPosition() * hidden;
    const float step = kCellHeight + kSpacing;
    // Turns a height into a cell number; a gap counts with the cell below it. In the same example
    // the lower edge 465 gives floor(435 / 180) + 1 = 3 and the upper edge 1365 gives 8. Inside
    // the bottom padding the result is 0.
    const auto cellAt = [&](float y) { return static_cast<std::int32_t>(std::floor((y - kPadding) / step)) + 1; };
    // Some extra cells on both sides are kept ready for scrolling. The clamp keeps the numbers
    // valid at the ends of the tree, as with the 0 from the bottom padding.
    const std::int32_t first = std::clamp(cellAt(bottom) - kCellsBeyondView, 1, column.count);
    const std::int32_t last = std::clamp(cellAt(bottom + viewHeight) + kCellsBeyondView, 1, column.count);
    // One entry more than there are cells, so it can be indexed by cell number directly; entry 0
    // is unused.
    std::vector<bool> present(static_cast<std::size_t>(column.count) + 1, false);
    // This pass must come before the filling one: the cards it frees are those TakeSlot() hands
    // out again. In the other order new cards would be made while old ones were about to fall
    // free.
    for (Slot& slot : column.slots) {
        if (slot.view.number == 0) continue;
        if (slot.view.number < first || slot.view.number > last) {
            slot.view.number = 0;
            if (engine::GameObject* cell = slot.object.get()) cell->setActive(false);
        } else {
            present[static_cast<std::size_t>(slot.view.number)] = true;
        }
    }
    // Fills just the numbers that have no card yet, so a small scroll touches few cards.
    for (std::int32_t number = first; number <= last; ++number) {
        if (present[static_cast<std::size_t>(number)]) continue;
        Slot& slot = TakeSlot(index);
        Fill(columns_[index], slot, number);
    }
}

// Returns copies in slot order, which after scrolling need not be the order of the cell numbers.
// The spare cards beyond the view are included.
std::vector<SkillCardView> SkillTreeScreen::VisibleCards() const {
    std::vector<SkillCardView> out;
    for (const Column& column : columns_)
        for (const Slot& slot : column.slots)
            if (slot.view.number > 0) out.push_back(slot.view);
    return out;
}

// Counts the cards made so far for a tree, free ones included, so it shows how well they are
// reused. Gives 0 for a tree without a column.
std::size_t SkillTreeScreen::CardObjects(SKILL_TREE_TYPE tree) const {
    for (const Column& column : columns_)
        if (column.type == tree) return column.slots.size();
    return 0;
}

void SkillTreeScreen::SetView(bool flag) {
    if (flag == shown_) return;
    shown_ = flag;
    // Progress may have changed while the screen was closed, so the cards are repainted, and both
    // columns return to their next cell to buy.
    if (flag) {
        Refresh();
        ScrollTo(SKILL_TREE_TYPE::PAYLOAD, 0);
        ScrollTo(SKILL_TREE_TYPE::POWERUP, 0);
    } else {
        // Closing drops the open panel, so the screen does not come back with an old choice.
        upgradePanel->setActive(false);
    }
}

// A number of 0 or less means the tree's current progress.
void SkillTreeScreen::ScrollTo(SKILL_TREE_TYPE type, std::int32_t number) {
    GameManager* gm = GameManager::GetInstance();
    const SkillTreeData* tree = Tree(type);
    if (!gm || !tree || tree->skillAttributes.empty()) return;
    const std::int32_t target = number > 0 ? number : SkillShop::Progress(*gm, type);
    // With n = 10, target 4 gives (4 - 2) / (10 - 5) = 0.4, which puts that cell's middle about
    // 273 units above the lower edge of a 900 high view. Targets 1 and 10 are clamped to 0 and 1.
    // For trees of six cells or fewer the divisor is held at 1, which avoids dividing by zero or a
    // negative number.
    const float n = static_cast<float>(tree->skillAttributes.size());
    // The buyable cell near the bottom third of the column.
    const float t = std::clamp((static_cast<float>(target) - 2.0F) / std::max(1.0F, n - 5.0F), 0.0F, 1.0F);
    engine::ScrollRect* scroll = columns[type == SKILL_TREE_TYPE::PAYLOAD ? 0 : 1].get();
    if (scroll) scroll->setVerticalNormalizedPosition(t);
}

// Colours a card by comparing its number with the progress. At progress 4, cells 1 to 3 are
// bought, 4 can be bought, and 5 onwards are locked.
void SkillTreeScreen::Paint(SkillCardView& view) const {
    GameManager* gm = GameManager::GetInstance();
    if (!gm || view.number == 0) return;
    const std::int32_t progress = SkillShop::Progress(*gm, view.tree);
    const bool bought = view.number < progress;
    const bool buyable = view.number == progress;
    view.cardBg->color = bought ? vec4(0.25F, 0.55F, 0.35F, 1) : buyable ? meta_ui::kCardSelected : meta_ui::kCardLocked;
    view.icon->color = bought || buyable ? meta_ui::kWhite : vec4(0.4F, 0.4F, 0.45F, 1);
    view.label->color = bought || buyable ? meta_ui::kWhite : vec4(0.5F, 0.5F, 0.55F, 1);
}

// Repaints the existing cards and does not change which cells have one. Free slots are skipped
// inside Paint().
void SkillTreeScreen::Refresh() {
    for (Column& column : columns_)
        for (Slot& slot : column.slots) Paint(slot.view);
}

// Fills and opens the panel for a cell; nothing is bought yet. Bought and locked cells can be
// opened too, to read their description.
void SkillTreeScreen::SkillButtonPressed(SKILL_TREE_TYPE tree, std::int32_t number) {
    GameManager* gm = GameManager::GetInstance();
    const GameDatabase* db = GameData::Get();
    const SkillTreeData* data = Tree(tree);
    if (!gm || !db || !data || number < 1 || number > static_cast<std::int32_t>(data->skillAttributes.size())) return;
    const SKILL_TREE_ATTRIBUTE_TYPE attribute = data->skillAttributes[static_cast<std::size_t>(number - 1)];
    // While the tutorial runs, only the first payload cell answers.
    if (meta_feedback::TutorialRunning() && !(number == 1 && tree == SKILL_TREE_TYPE::PAYLOAD)) return;
    meta_feedback::Click();
    const std::int32_t progress = SkillShop::Progress(*gm, tree);
    const std::int32_t levelBefore = data->GetAttributeBasedLevelFromIndex(attribute, number - 1);
    panelTree = tree;
    panelCell = number;
    headerText->text = Statics::GetSkillAttributeNameString(attribute);
    // Describes the level after the one held before this cell, that is, what buying the cell
    // brings.
    descriptionText->text = SkillShop::Description(*db, attribute, levelBefore + 1);
    const std::int32_t price = db->skillCellPrices().GetUpgradeCost(number);
    const bool buyable = number == progress;
    upgradeCostText->text = "UPGRADE\n" + std::to_string(price);
    // Cells already bought have no button; later ones show it greyed out. At progress 4, cell 2
    // hides it, cell 4 enables it, and cell 6 shows it disabled with its price.
    upgradeButton->setActive(number >= progress);
    upgradeButton->getComponent<engine::Button>()->interactable = buyable;
    upgradeButton->getComponent<engine::Image>()->color = buyable ? meta_ui::kButton : meta_ui::kButtonOff;
    upgradePanel->setActive(true);
    // Raised last, so that listeners find the panel already filled and open.
    SkillShop::OnSkillButtonPressed.raise();
}

// Buys the cell the panel was last opened for. On a refusal the panel stays open and the cards are
// unchanged, so the player can try again.
void SkillTreeScreen::UpgradeButtonPressed() {
    GameManager* gm = GameManager::GetInstance();
    const GameDatabase* db = GameData::Get();
    const SkillTreeData* tree = Tree(panelTree);
    if (!gm || !db || !tree) return;
    const PurchaseResult result = SkillShop::Buy(*gm, *tree, db->skillCellPrices(), panelCell);
    meta_feedback::ShowRefusal(result);
    if (result != PurchaseResult::Done) return;
    meta_feedback::Click();
    meta_feedback::HapticMedium();
    meta_feedback::Sfx(Sound::ChestReward);
    // Bought at once: the panel closes and the card turns, so the next tap starts afresh.
    upgradePanel->setActive(false);
    // The purchase moves the progress on, so the cards are repainted: the bought one changes
    // colour, and the next one becomes buyable if it has a card.
    Refresh();
}

// During the tutorial a touch outside leaves the panel open, so the step in progress is not lost.
void SkillTreeScreen::OutsideAreaTouched() {
    if (meta_feedback::TutorialRunning()) return;
    upgradePanel->setActive(false);
}
