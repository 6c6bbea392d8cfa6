#pragma once
// The base of every structure whose state the world saves (generators,
// enemy bases): the unlock state machine, piece-by-piece payment of unlock
// and upgrade costs, upgrade levels and their visual pieces. Every change is
// handed to the world controller, which writes the building file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "game/core/saturating_math.h"
#include "game/core/save/save_records.h"
#include "game/world/building_data.h"

class BuildingArea;
class IGameManager;

// Costs and payments per item kind, in the order the items were first named
// (the hero pays a table's kinds in that order).
using ItemAmounts = save::NetDictionary<ITEM_TYPE, std::int32_t>;

// "Max Level for Visuals " + id: the visual level shown by a building.
std::string VisualLevelKey(std::int32_t buildingId);

class Building : public engine::Component {
public:
    // A per-building event whose copies (instantiated buildings) start without listeners.
    class UnlockedEvent : public engine::Event<Building&> {
    public:
        UnlockedEvent() = default;
        UnlockedEvent(const UnlockedEvent&) : engine::Event<Building&>() {}
    };

    // Authored.
    BuildingData buildingData;
    std::vector<engine::ObjectHandle> gameObjectsToDisableOnOpen;
    std::vector<engine::ObjectHandle> gameObjectsToEnableOnOpen;
    std::vector<engine::Handle<BuildingArea>> allBuildingArea;
    bool isBuildingUpgradable = false;
    bool isBuildingUnlockable = false;
    bool canSaveStateDataDirectly = true;
    std::vector<BuildingLevelVisuals> visualsToShowOnEachLevel;

    // Run time.
    ItemAmounts unlockItemDict;
    ItemAmounts paidUnlockItemDict;
    ItemAmounts pendingUnlockItemDict;
    ItemAmounts upgradeItemDict;
    ItemAmounts paidUpgradeItemDict;
    ItemAmounts pendingUpgradeItemDict;
    std::int32_t totalUnlockAmount = 0;
    std::int32_t paidUnlockAmount = 0;
    std::int32_t upgradeAmount = 0;
    std::int32_t paidUpgradeAmount = 0;
    VisualStyle currentVisualStyle = VisualStyle::Regular;
    BUILDING_UNLOCK_STATE unlockState = BUILDING_UNLOCK_STATE::DEPENDENT_LOCKED;
    engine::Handle<BuildingArea> unlockArea;
    std::int32_t buildingLevel = 1;
    std::int32_t currentVisualUpdateLevel = 0;
    bool buildingStateDataSet = false;
    bool isAlreadyOpened = false;

    UnlockedEvent OnBuildingUnlocked;

    void visitHandles(engine::HandleVisitor& v) override;
    // The authored fields every building type declares (each calls it from
    // its own describeFields). Costs are written per item kind
    // ("unlockCoins": 120) rather than as a list of records: the file stays
    // readable and a kind is named once. Defined for each building type in
    // building.cpp, where the types its references name are complete.
    template <class T> static void describeBuildingFields(engine::ComponentFields<T>& f);
    // First-frame set-up.
    void start() override;

    // --- virtual operations -------------------------------------------
    virtual void OnExitDropArea(BUILDING_AREA_TYPE areaType) { (void)areaType; }
    virtual void SetBuildingStateData(const BuildingStateData& bsData, bool sentFromFocus);
    virtual void OnBuildingUnlockAmountPay(ITEM_TYPE itemtype, std::int32_t paidAmount);
    virtual void UpdateState();
    virtual void OnUpdateSate(BUILDING_UNLOCK_STATE state);
    virtual void OnBuildingOpen() {}
    virtual void OnBuildingOpenForFirstTime() {}
    virtual void ProduceEnergy() {}
    virtual void ProduceMoney() {}
    virtual bool CanTakeDrops() const { return true; }
    virtual bool CanTakeDrops(ITEM_TYPE itemType) const { (void)itemType; return false; }
    virtual bool IsItemStacked(ITEM_TYPE itemType) const { (void)itemType; return false; }
    virtual void UpdateBuildingLevel();
    virtual void OnBuildingUpgrade();
    virtual void OnBuildingUpgradePremium() {}
    virtual void ShowGfxOnButtonPress(std::vector<VisualObject>& visualObjects, VisualStyle style);
    virtual std::int32_t GetBuildingFunctionalUpdateLevel() const { return 0; }
    virtual void OnItemDropStopped() {}
    virtual bool IsBuildingOpen() const { return unlockState == BUILDING_UNLOCK_STATE::OPEN; }
    virtual bool HasEnoughSource() const { return false; }

    // --- pads ------------------------------------------------------------
    BuildingArea* GetBuildingUnlockArea() const;
    BuildingArea* GetBuilingUnlockArea() const { return GetBuildingUnlockArea(); }
    BuildingArea* GetBuildingUpgradeArea() const;

    // --- saved state and payments ----------------------------------------
    // This building's entry in the world controller's table, or nullptr.
    const BuildingStateData* GetBuildingStateData() const;
    const ItemAmounts& GetPendingUnlockAmount() const;
    const ItemAmounts& GetPendingUpgradeAmount() const { return pendingUpgradeItemDict; }
    bool CanUpgradeBuildingFurther() const { return buildingLevel < buildingData.buildingMaxLevel; }
    void SetBuildingUpgradeAmount();
    void OnBuildingUpgradeAmountPaid(ITEM_TYPE itemtype, std::int32_t paidAmount);

    // --- accessors ---------------------------------------------------------
    std::int32_t GetBuildingId() const { return buildingData.buildingId; }
    const BuildingData& GetBuildingData() const { return buildingData; }
    BUILDING_UNLOCK_STATE GetBuildingUnlockState() const { return unlockState; }
    std::int32_t GetBuildingLevel() const { return buildingLevel; }
    std::int32_t GetTotalUnlockAmount() const { return totalUnlockAmount; }
    std::int32_t GetTotalPendingUnlockAmount() const { return saturatingSub(totalUnlockAmount, paidUnlockAmount); }
    std::int32_t GetCurrentUpgradeAmount() const { return upgradeAmount; }
    VisualStyle GetCurrentVisualStyle() const { return currentVisualStyle; }
    bool IsBuildingUpgradable() const { return isBuildingUpgradable; }
    bool IsBuildingUnlockable() const { return isBuildingUnlockable; }
    IGameManager* GetGameManager() const;

    // Paid amounts of every unlock item set to 0: the default saved tables.
    ItemAmounts GetInitPaidUnlockItems() const;

    // --- visual pieces ---------------------------------------------------
    void HideActiveVisuals();
    void ShowVisuals();
    void ShowRegularGfx();
    void ShowPremiumGfx();

protected:
    // Saves level, state, paid tables and style through the world controller.
    void SaveState(std::int32_t level);

private:
    void FillUnlockItems();
    // Adds a payment short of completing `item` to the paid table and total
    // of an unlock or an upgrade; returns what is still pending, also set
    // in the pending table.
    static std::int32_t CreditPartialPayment(ItemAmounts& paid, std::int32_t& paidTotal, const ItemAmounts& costs,
                                             ItemAmounts& pending, ITEM_TYPE item, std::int32_t amount);
    // Still to pay for an unlock item; an item without an entry counts as
    // its cost minus what was paid, a missing cost as 0.
    std::int32_t PendingUnlockOf(ITEM_TYPE item) const;
    void ShowUnlockLabel(ITEM_TYPE item, std::int32_t amount);
    void ShowUpgradeLabel(ITEM_TYPE item, std::int32_t amount);
    void PulseUnlockArea();
    void AnimateIn(VisualObject& piece);
    std::vector<VisualObject>* VisualList(std::int32_t level, VisualStyle style);
    std::int32_t ClampVisualLevel(std::int32_t level) const;
};

// The amount of one item kind in a cost table (0 without an entry), and the
// table with that amount set (an amount <= 0 removes the kind; coins go
// before tokens: the hero pays a table's kinds in its order).
std::int32_t ItemAmountOf(const std::vector<RequiredItem>& items, ITEM_TYPE kind);
void SetItemAmount(std::vector<RequiredItem>& items, ITEM_TYPE kind, std::int32_t amount);
// The same per upgrade level.
std::vector<std::int32_t> UpgradeAmountsOf(const std::vector<RequiredItemList>& levels, ITEM_TYPE kind);
void SetUpgradeAmounts(std::vector<RequiredItemList>& levels, ITEM_TYPE kind, const std::vector<std::int32_t>& amounts);
