/*
 * Runs a building's life: locked, paid for in one or more item kinds, opened, then raised level by
 * level. State comes either from a saved record through SetBuildingStateData or from the authored
 * data in start(), and both paths end in UpdateState, which turns objects, visuals and pads to
 * match unlockState. Payments move amounts between the cost, paid and pending tables, refresh the
 * pad's label and are saved through the WorldController. The free functions at the top translate
 * cost tables to and from the flat per-kind values used as declared fields.
 */
#include "game/world/building.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/core/links/hero_links.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/saturating_math.h"
#include "game/world/building_area.h"
#include "game/world/enemy_base_site.h"
#include "game/world/generator.h"
#include "game/world/world_controller.h"
#include "game/services/vibration_manager.h"

// The id is part of the preferences key, so each building id has its own entry: id 7 gives "Max
// Level for Visuals 7". Changing the text would leave levels already stored under the old key
// unread.
std::string VisualLevelKey(std::int32_t buildingId) {
    return "Max Level for Visuals " + std::to_string(buildingId);
}

// The authored handles are visited from the declared fields; this one is
// picked at run time from allBuildingArea.
void Building::visitHandles(engine::HandleVisitor& v) { unlockArea.accept(v); }

// The first entry of the kind wins and a kind that is not listed counts as 0. Later duplicates are
// not added here, unlike in FillUnlockItems.
std::int32_t ItemAmountOf(const std::vector<RequiredItem>& items, ITEM_TYPE kind) {
    for (const RequiredItem& i : items) {
        if (i.itemType == kind) return i.itemAmount;
    }
    return 0;
}

// An amount of zero or less removes every entry of the kind, so a zero cost is never written as a
// row.
void SetItemAmount(std::vector<RequiredItem>& items, ITEM_TYPE kind, std::int32_t amount) {
    const auto known = std::find_if(items.begin(), items.end(), [kind](const RequiredItem& i) { return i.itemType == kind; });
    if (known != items.end() && amount > 0) {
        known->itemAmount = amount;  // in place: the table's order is kept
        return;
    }
    std::erase_if(items, [kind](const RequiredItem& i) { return i.itemType == kind; });
    if (amount <= 0) return;
    // Coins go to the front and other kinds to the back, so filling an empty table gives coins
    // first whichever kind is set first.
    const auto at = kind == ITEM_TYPE::COIN ? items.begin() : items.end();
    items.insert(at, RequiredItem(kind, amount));
}

// The position in the result is the index of the level's cost, so zeros in between must stay: 50,
// 0, 80, 0 becomes 50, 0, 80.
std::vector<std::int32_t> UpgradeAmountsOf(const std::vector<RequiredItemList>& levels, ITEM_TYPE kind) {
    std::vector<std::int32_t> out;
    for (const RequiredItemList& level : levels) out.push_back(ItemAmountOf(level.requiredItems, kind));
    // Trailing levels without this kind are not written.
    while (!out.empty() && out.back() == 0) out.pop_back();
    return out;
}

// The level list only grows, and levels beyond the given amounts lose just this kind. That lets
// coins and tokens be set one after the other in either order without wiping each other: three
// coin amounts followed by two token amounts leave three levels, the last with coins alone.
void SetUpgradeAmounts(std::vector<RequiredItemList>& levels, ITEM_TYPE kind, const std::vector<std::int32_t>& amounts) {
    if (levels.size() < amounts.size()) levels.resize(amounts.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SetItemAmount(levels[i].requiredItems, kind, i < amounts.size() ? amounts[i] : 0);
    }
}

template <class T> void Building::describeBuildingFields(engine::ComponentFields<T>& f) {
    using Data = BuildingData;
    // Builds a getter and setter pair for one member of the nested buildingData, so that its
    // values can be declared as if they were fields of the component itself.
    const auto data = [](auto member) {
        return std::pair{[member](const T& b) { return b.buildingData.*member; },
                         [member](T& b, auto v) { b.buildingData.*member = v; }};
    };
    const auto [getId, setId] = data(&Data::buildingId);
    const auto [getType, setType] = data(&Data::buildingType);
    const auto [getState, setState] = data(&Data::currentState);
    const auto [getMax, setMax] = data(&Data::buildingMaxLevel);
    f.template property<std::int32_t>("buildingId", getId, setId)
        .template property<BUILDING_TYPE>("buildingType", getType, setType)
        .template property<BUILDING_UNLOCK_STATE>("currentState", getState, setState);
    // Each kind becomes a plain number property, "unlockCoins" or "unlockTokens", backed by the
    // cost table. The lambdas capture kind by value because the loop variable is gone after each
    // pass.
    for (const ITEM_TYPE kind : {ITEM_TYPE::COIN, ITEM_TYPE::RADIATION_TOKEN}) {
        const std::string suffix = kind == ITEM_TYPE::COIN ? "Coins" : "Tokens";
        f.template property<std::int32_t>(
            "unlock" + suffix, [kind](const T& b) { return ItemAmountOf(b.buildingData.unlockItemsAmount, kind); },
            [kind](T& b, std::int32_t v) { SetItemAmount(b.buildingData.unlockItemsAmount, kind, v); });
    }
    // Same scheme with one number per level: upgradeCoins of 50, 80 puts 50 coins in the first
    // level's cost and 80 in the second's.
    for (const ITEM_TYPE kind : {ITEM_TYPE::COIN, ITEM_TYPE::RADIATION_TOKEN}) {
        const std::string suffix = kind == ITEM_TYPE::COIN ? "Coins" : "Tokens";
        f.template property<std::vector<std::int32_t>>(
            "upgrade" + suffix, [kind](const T& b) { return UpgradeAmountsOf(b.buildingData.upgradeCosts, kind); },
            [kind](T& b, std::vector<std::int32_t> v) { SetUpgradeAmounts(b.buildingData.upgradeCosts, kind, v); });
    }
    f.template property<std::int32_t>("buildingMaxLevel", getMax, setMax)
        .field("gameObjectsToDisableOnOpen", &Building::gameObjectsToDisableOnOpen)
        .field("gameObjectsToEnableOnOpen", &Building::gameObjectsToEnableOnOpen)
        .field("allBuildingArea", &Building::allBuildingArea)
        .field("isBuildingUpgradable", &Building::isBuildingUpgradable)
        .field("isBuildingUnlockable", &Building::isBuildingUnlockable)
        .field("canSaveStateDataDirectly", &Building::canSaveStateDataDirectly)
        .field("visualsToShowOnEachLevel", &Building::visualsToShowOnEachLevel);
}
// The template body lives in this source file, so each building type that uses it from elsewhere
// needs its own instantiation line here, or linking fails.
template void Building::describeBuildingFields<Generator>(engine::ComponentFields<Generator>&);
template void Building::describeBuildingFields<EnemyBaseSite>(engine::ComponentFields<EnemyBaseSite>&);

IGameManager* Building::GetGameManager() const { return GameManagerLink::Get(); }

// Returns the first pad of the unlock type whose handle still resolves, or null. Callers have to
// cope with a building that has no such pad.
BuildingArea* Building::GetBuildingUnlockArea() const {
    for (const auto& pad : allBuildingArea) {
        if (BuildingArea* a = pad.get(); a && a->GetBuildingAreaType() == BUILDING_AREA_TYPE::UNLOCK_AREA) return a;
    }
    return nullptr;
}

BuildingArea* Building::GetBuildingUpgradeArea() const {
    for (const auto& pad : allBuildingArea) {
        if (BuildingArea* a = pad.get(); a && a->GetBuildingAreaType() == BUILDING_AREA_TYPE::UPGRADE_AREA) return a;
    }
    return nullptr;
}

// Null both when there is no WorldController and when the controller returns no record for this
// id; callers take either as nothing saved.
const BuildingStateData* Building::GetBuildingStateData() const {
    WorldController* world = WorldController::GetInstance();
    return world ? world->GetBuildingStateData(GetBuildingId()) : nullptr;
}

// The pending table is used only once the world holds a record; before that the full cost is what
// is still owed. The result refers to a member of this building, so it changes with later
// payments.
const ItemAmounts& Building::GetPendingUnlockAmount() const {
    return GetBuildingStateData() ? pendingUnlockItemDict : unlockItemDict;
}

// Gives every kind in the unlock cost an explicit zero entry, so a fresh paid table names the same
// kinds as the cost.
ItemAmounts Building::GetInitPaidUnlockItems() const {
    ItemAmounts paid;
    for (const RequiredItem& item : buildingData.unlockItemsAmount) paid.set(item.itemType, 0);
    return paid;
}

// Shared by unlock and upgrade payments; the caller passes the tables and running total to change.
// With a cost of 100, 30 already paid and 20 coming in, paid becomes 50, the total rises by 20 and
// 50 is stored and returned as pending. A kind missing from paid or costs counts as 0.
std::int32_t Building::CreditPartialPayment(ItemAmounts& paid, std::int32_t& paidTotal, const ItemAmounts& costs,
                                            ItemAmounts& pending, ITEM_TYPE item, std::int32_t amount) {
    const std::int32_t* paidBefore = paid.find(item);
    const std::int32_t paidNow = saturatingAdd(paidBefore ? *paidBefore : 0, amount);
    paid.set(item, paidNow);
    paidTotal = saturatingAdd(paidTotal, amount);
    const std::int32_t* cost = costs.find(item);
    const std::int32_t stillPending = saturatingSub(cost ? *cost : 0, paidNow);
    pending.set(item, stillPending);
    return stillPending;
}

// Rebuilds the cost table and its total from the authored list. Repeated kinds are summed, so coin
// entries of 50 and 30 make one cost of 80.
void Building::FillUnlockItems() {
    unlockItemDict = ItemAmounts{};
    totalUnlockAmount = 0;
    for (const RequiredItem& item : buildingData.unlockItemsAmount) {
        const std::int32_t* earlier = unlockItemDict.find(item.itemType);
        unlockItemDict.set(item.itemType, saturatingAdd(earlier ? *earlier : 0, item.itemAmount));
        totalUnlockAmount = saturatingAdd(totalUnlockAmount, item.itemAmount);
    }
}

// start() fills the cost table but no pending entries, so without an entry the amount is worked
// out as cost minus paid. Once a payment has written an entry, that entry is used.
std::int32_t Building::PendingUnlockOf(ITEM_TYPE item) const {
    if (const std::int32_t* pending = pendingUnlockItemDict.find(item)) return *pending;
    const std::int32_t* cost = unlockItemDict.find(item);
    const std::int32_t* paid = paidUnlockItemDict.find(item);
    return saturatingSub(cost ? *cost : 0, paid ? *paid : 0);
}

// Writes to the pad cached in unlockArea, so that handle has to be set before any amount is shown;
// without a pad nothing happens.
void Building::ShowUnlockLabel(ITEM_TYPE item, std::int32_t amount) {
    if (BuildingArea* pad = unlockArea.get()) pad->UpdateUnlockOrUpgradeAreaAmountText(item, amount);
}

void Building::ShowUpgradeLabel(ITEM_TYPE item, std::int32_t amount) {
    if (BuildingArea* pad = GetBuildingUpgradeArea()) pad->UpdateUnlockOrUpgradeAreaAmountText(item, amount);
}

// Saves both paid tables, the state and the visual style as they stand, so callers must update
// those members first. The level is taken from the argument, not from buildingLevel. Without a
// world nothing is saved.
void Building::SaveState(std::int32_t level) {
    WorldController* world = WorldController::GetInstance();
    if (!world) return;
    world->UpdateBuildingStateData(
        GetBuildingId(), BuildingStateData(level, unlockState, paidUnlockItemDict, paidUpgradeItemDict, currentVisualStyle));
}

// Restores the building from a record and can run before start(), which then leaves the restored
// tables alone. The totals are rebuilt from zero, so applying a record again does not add to the
// earlier sums.
void Building::SetBuildingStateData(const BuildingStateData& bsData, bool sentFromFocus) {
    buildingStateDataSet = true;
    unlockState = bsData.currentState;
    paidUnlockItemDict = bsData.paidUnlockAmount;
    paidUpgradeItemDict = bsData.paidUpgradeAmount;
    // Levels count from 1, because the upgrade cost is looked up at buildingLevel - 1.
    buildingLevel = std::max(1, bsData.currentLevel);
    currentVisualStyle = bsData.visualStyle;
    totalUnlockAmount = 0;
    paidUnlockAmount = 0;
    unlockArea = GetBuildingUnlockArea();
    HideActiveVisuals();

    if (IsBuildingOpen()) {
        // Set before UpdateState so that a building restored as open does not go through
        // OnBuildingOpenForFirstTime again.
        isAlreadyOpened = true;
    } else {
        paidUnlockItemDict.forEach([this](ITEM_TYPE, std::int32_t paid) { paidUnlockAmount = saturatingAdd(paidUnlockAmount, paid); });
        // FillUnlockItems computes the total itself; a table that is already filled only needs its
        // total summed again, since it was reset above.
        if (unlockItemDict.empty()) FillUnlockItems();
        else unlockItemDict.forEach([this](ITEM_TYPE, std::int32_t cost) { totalUnlockAmount = saturatingAdd(totalUnlockAmount, cost); });
        // A cost of 100 with 30 paid leaves 70 pending, which also goes to the pad's label.
        // unlockArea was looked up earlier in this method for that reason.
        unlockItemDict.forEach([this](ITEM_TYPE item, std::int32_t cost) {
            const std::int32_t* paid = paidUnlockItemDict.find(item);
            const std::int32_t pending = saturatingSub(cost, paid ? *paid : 0);
            pendingUnlockItemDict.set(item, pending);
            ShowUnlockLabel(item, pending);
        });
    }
    // Clearing the flag makes UpdateState run the first-opening step again if the restored state
    // is OPEN. It applies only to buildings that cannot be unlocked by paying.
    if (sentFromFocus && !isBuildingUnlockable) isAlreadyOpened = false;
    UpdateState();
    if (GetBuildingUpgradeArea() && buildingLevel != buildingData.buildingMaxLevel && isBuildingUpgradable)
        SetBuildingUpgradeAmount();
}

void Building::start() {
    if (const BuildingStateData* saved = GetBuildingStateData()) {
        buildingLevel = std::max(1, saved->currentLevel);
        currentVisualStyle = saved->visualStyle;
    }
    unlockArea = GetBuildingUnlockArea();
    // A record was already applied, so the authored defaults below must not overwrite it; only the
    // upgrade pad of a fully upgraded building is still switched off.
    if (buildingStateDataSet) {
        BuildingArea* upgradePad = GetBuildingUpgradeArea();
        if (upgradePad && buildingLevel >= buildingData.buildingMaxLevel) upgradePad->gameObject().setActive(false);
        return;
    }
    HideActiveVisuals();
    FillUnlockItems();
    unlockState = buildingData.currentState;
    if (IsBuildingOpen()) {
        // A building authored as open was never opened by the player, so the first-opening step is
        // skipped for it as well.
        isAlreadyOpened = true;
        SetBuildingUpgradeAmount();
    }
    UpdateState();
}

// Brings the scene in line with unlockState and can be called repeatedly: only the first-opening
// step is guarded by isAlreadyOpened, while OnBuildingOpen runs on each call in the OPEN state.
// The pads are told last, after the objects and visuals have been switched.
void Building::UpdateState() {
    switch (unlockState) {
    case BUILDING_UNLOCK_STATE::DEPENDENT_LOCKED:
        for (auto& o : gameObjectsToDisableOnOpen) if (o) o->setActive(false);
        for (auto& o : gameObjectsToEnableOnOpen) if (o) o->setActive(false);
        if (!IsBuildingOpen() && !visualsToShowOnEachLevel.empty()) HideActiveVisuals();
        break;
    case BUILDING_UNLOCK_STATE::LOCKED:
        for (auto& o : gameObjectsToEnableOnOpen) if (o) o->setActive(false);
        // Runs after the enable list is hidden, so an object named in both lists ends up shown
        // while locked. The OPEN case uses the opposite order and leaves such an object hidden.
        for (auto& o : gameObjectsToDisableOnOpen) if (o) o->setActive(true);
        HideActiveVisuals();
        if (isBuildingUnlockable) PulseUnlockArea();
        break;
    case BUILDING_UNLOCK_STATE::OPEN:
        for (auto& o : gameObjectsToEnableOnOpen) if (o) o->setActive(true);
        ShowVisuals();
        for (auto& o : gameObjectsToDisableOnOpen) if (o) o->setActive(false);
        // First-opening work comes before the regular opening call, and the flag keeps it from
        // repeating on later refreshes.
        if (!isAlreadyOpened) {
            OnBuildingOpenForFirstTime();
            isAlreadyOpened = true;
        }
        OnBuildingOpen();
        break;
    }
    OnUpdateSate(unlockState);
}

void Building::OnUpdateSate(BUILDING_UNLOCK_STATE state) {
    for (auto& pad : allBuildingArea) {
        if (BuildingArea* a = pad.get()) a->UpdateState(state);
    }
}

// Shrinks the pad by 0.25 on each axis and brings it back, 0.25 for each half: a scale of 1 goes
// to 0.75 and returns to 1. The scale is copied up front so the second tween has the starting size
// to return to.
void Building::PulseUnlockArea() {
    BuildingArea* pad = unlockArea.get();
    if (!pad) return;
    engine::Transform& t = pad->transform();
    const glm::vec3 s = t.localScale();
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    tweens.sequence()
        .append(engine::tweenScale(tweens, t, s - glm::vec3(0.25f), 0.25f))
        .append(engine::tweenScale(tweens, t, s, 0.25f));
}

// Credits a payment towards opening the building. The kind's last payment settles it, and the
// building opens only when no other kind in the cost is still owed; smaller payments go through
// CreditPartialPayment.
void Building::OnBuildingUnlockAmountPay(ITEM_TYPE itemtype, std::int32_t paidAmount) {
    if (IsBuildingOpen()) return;  // a flight still landing after the opening
    const std::int32_t pending = PendingUnlockOf(itemtype);
    // At least the pending amount completes the item (an overshoot is not
    // left as a negative balance that could never be matched again).
    if (pending > 0 && paidAmount >= pending) {
        const std::int32_t* costFound = unlockItemDict.find(itemtype);
        const std::int32_t cost = costFound ? *costFound : 0;
        const std::int32_t* paidBefore = paidUnlockItemDict.find(itemtype);
        // Only the missing part is added to the total: with a cost of 100, 70 paid and 50 coming
        // in, it rises by 30 and paid is set to 100. The old paid amount has to be read before the
        // next line replaces it.
        paidUnlockAmount = saturatingAdd(paidUnlockAmount, saturatingSub(cost, paidBefore ? *paidBefore : 0));
        paidUnlockItemDict.set(itemtype, cost);
        pendingUnlockItemDict.set(itemtype, 0);
        ShowUnlockLabel(itemtype, 0);
        bool anyPending = false;
        // Goes over the cost table rather than the pending table, so a kind nobody has paid into
        // yet still keeps the building locked.
        unlockItemDict.forEach([&](ITEM_TYPE item, std::int32_t) { anyPending = anyPending || PendingUnlockOf(item) >= 1; });
        if (anyPending) {
            // The payment was already taken from the player: keep it as a
            // partial payment is kept.
            if (canSaveStateDataDirectly) SaveState(1);
            return;
        }
        // The state changes before listeners are told and before UpdateState reads it. The save
        // comes last and does not depend on canSaveStateDataDirectly, so an opening is recorded
        // even where partial payments are not.
        unlockState = BUILDING_UNLOCK_STATE::OPEN;
        OnBuildingUnlocked.raise(*this);
        UpdateState();
        SaveState(1);
        return;
    }
    const std::int32_t stillPending = CreditPartialPayment(paidUnlockItemDict, paidUnlockAmount, unlockItemDict,
                                                           pendingUnlockItemDict, itemtype, paidAmount);
    ShowUnlockLabel(itemtype, stillPending);
    if (canSaveStateDataDirectly) SaveState(1);
}

// Prepares the cost of the next level and what is still owed on it. Does nothing at the top level
// or when the building cannot be upgraded, so the earlier tables stay as they were.
void Building::SetBuildingUpgradeAmount() {
    if (buildingLevel >= buildingData.buildingMaxLevel || !isBuildingUpgradable) return;
    upgradeAmount = 0;
    paidUpgradeAmount = 0;
    upgradeItemDict = ItemAmounts{};
    // The entry at index 0 is the price of going from level 1 to 2. With a maximum of 3, level 2
    // uses index 1 and level 3 has already returned above. A level without an entry gets an empty
    // cost table.
    const auto index = static_cast<std::size_t>(buildingLevel - 1);
    if (index < buildingData.upgradeCosts.size()) {
        for (const RequiredItem& item : buildingData.upgradeCosts[index].requiredItems) {
            const std::int32_t* earlier = upgradeItemDict.find(item.itemType);
            upgradeItemDict.set(item.itemType, saturatingAdd(earlier ? *earlier : 0, item.itemAmount));
            upgradeAmount = saturatingAdd(upgradeAmount, item.itemAmount);
        }
    }
    // The saved payments replace the ones in memory, so changes to paidUpgradeItemDict must be
    // saved before this method is called.
    if (const BuildingStateData* saved = GetBuildingStateData()) paidUpgradeItemDict = saved->paidUpgradeAmount;
    // Every item of this level's cost is payable, paid or not yet named in
    // the saved table; a saved item the level does not cost is ignored.
    pendingUpgradeItemDict = ItemAmounts{};
    upgradeItemDict.forEach([this](ITEM_TYPE item, std::int32_t cost) {
        const std::int32_t* paidFound = paidUpgradeItemDict.find(item);
        const std::int32_t paid = paidFound ? *paidFound : 0;
        paidUpgradeAmount = saturatingAdd(paidUpgradeAmount, paid);
        pendingUpgradeItemDict.set(item, saturatingSub(cost, paid));
        ShowUpgradeLabel(item, saturatingSub(cost, paid));
    });
}

void Building::OnBuildingUpgradeAmountPaid(ITEM_TYPE itemtype, std::int32_t paidAmount) {
    const std::int32_t* pendingFound = pendingUpgradeItemDict.find(itemtype);
    if (!pendingFound) return;  // this level does not cost that item
    if (paidAmount >= *pendingFound) {
        paidUpgradeItemDict.set(itemtype, 0);
        pendingUpgradeItemDict.set(itemtype, 0);
        paidUpgradeAmount = 0;
        ShowUpgradeLabel(itemtype, 0);
        UpdateBuildingLevel();
        if (VibrationManager* haptics = VibrationManager::GetInstance()) haptics->PlayHapticMedium();
        return;
    }
    // Too little to finish the item: with 40 pending, a payment of 15 leaves 25. Upgrade payments
    // are saved right away, without asking canSaveStateDataDirectly as the unlock path does.
    const std::int32_t stillPending = CreditPartialPayment(paidUpgradeItemDict, paidUpgradeAmount, upgradeItemDict,
                                                           pendingUpgradeItemDict, itemtype, paidAmount);
    SaveState(buildingLevel);
    ShowUpgradeLabel(itemtype, stillPending);
}

// The visual level is kept in the preferences, apart from the building level in the world's
// record, and is clamped on its own, so the two numbers need not match.
void Building::UpdateBuildingLevel() {
    currentVisualUpdateLevel = ClampVisualLevel(currentVisualUpdateLevel + 1);
    engine::preferences().setInt(VisualLevelKey(GetBuildingId()), currentVisualUpdateLevel);
    engine::preferences().flush();
    buildingLevel += 1;
    // Saved before OnBuildingUpgrade, which may call SetBuildingUpgradeAmount and read the
    // payments back from the record. Saving later would bring the finished level's partial
    // payments into the next one.
    SaveState(buildingLevel);
    ShowRegularGfx();
    OnBuildingUpgrade();
}

// Expects buildingLevel to be raised already: below the maximum the next level's cost is loaded
// and shown, at the maximum the pad is turned off. Without an upgrade pad no new cost is loaded.
void Building::OnBuildingUpgrade() {
    paidUpgradeAmount = 0;
    BuildingArea* upgradePad = GetBuildingUpgradeArea();
    if (!upgradePad) return;
    if (buildingLevel < buildingData.buildingMaxLevel) SetBuildingUpgradeAmount();
    else upgradePad->TurnAreaOff();
}
