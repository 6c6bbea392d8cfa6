#pragma once
// The upgrade pad every turret carries: the hero pays the next level's
// token price onto it and the turret goes up one level, until the last. One
// star per level shows how far it has come. What has been paid towards the
// next level is kept in the building table with the turret.
#include <cstdint>
#include <vector>

#include "engine/handle.h"
#include "engine/scene_render/world_text.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/data_records.h"
#include "game/world/placed_turret.h"
#include "game/world/turret_pad.h"

class TurretUpgradeController : public engine::ComponentOf<TurretUpgradeController, TurretPad> {
public:
    static constexpr float kFoldSeconds = 0.5f;
    // Authored.
    engine::Handle<PlacedTurret> parentTurret;
    std::vector<engine::Handle<engine::WorldText>> levelStars;
    // Run time.
    bool isUpgrading = false;
    std::int32_t currentUpgradeAmount = 0;
    TurretUnlockAreaData turretUnlockAreaData;

    TurretUpgradeController() { waitTime = 1.0f; }
    static void describeFields(engine::ComponentFields<TurretUpgradeController>& f);
    void awake() override;

    void StartWaitTimer(std::function<void()> onWaitingEnd) override;
    std::int32_t GetUpgradeAmount() const { return currentUpgradeAmount; }
    void OnUpgradeAmountPaid(std::int32_t amount);
    void SetUpgradeAmount(std::int32_t amount, const TurretUnlockAreaData& data);
    // Reopens the pad with the next level's price.
    void SetTurretAmountDelayed(std::int32_t upgradeAmount);
    // The turret came back from the table with `paid` towards this price.
    void RestorePaid(std::int32_t paid);
    // Lights the stars of levels 1..level, dims the rest.
    void ShowStars(std::int32_t level);
    void TurnAreaOn();
    void TurnAreaOff();

    // TurretPad.
    void DoItemDropEffect() override;
    std::int32_t PendingTokens() const override { return isUpgrading ? 0 : currentUpgradeAmount; }
    void OnTokensPaid(std::int32_t amount) override { OnUpgradeAmountPaid(amount); }
    bool AcceptsHero() const override;

protected:
    void OnPlayerEnter() override;
    void OnPlayerExit() override;

private:
    void SavePaid() const;
    void LightStar(std::int32_t level);
    std::int32_t price_ = 0;  // of the level being paid for
};
