/*
 * Moves coins and radiation tokens from the player's holdings to a building pad or a turret pad.
 * The two "now" functions split a payment into flights and pass each one to the matching credit
 * function, which takes the amount from the player and reports it to the pad's side. Both return
 * the total paid.
 */
#include "game/world/pad_payment.h"

#include <algorithm>
#include <vector>

#include "game/world/payment_flights.h"
#include "game/core/links/game_manager_link.h"
#include "game/world/building_area.h"
#include "game/world/turret_pad.h"

// Returns a pointer into the building itself, so its contents change as payments arrive. Null
// means the pad has no building or takes no payment.
const ItemAmounts* PadPaymentTable(const BuildingArea& pad) {
    const Building* building = pad.GetParentBuilding();
    if (!building) return nullptr;
    switch (pad.GetBuildingAreaType()) {
    case BUILDING_AREA_TYPE::UNLOCK_AREA: return &building->GetPendingUnlockAmount();
    case BUILDING_AREA_TYPE::UPGRADE_AREA: return &building->GetPendingUpgradeAmount();
    default: return nullptr;
    }
}

// Every kind other than the radiation token is counted as coins, and CreditPadPayment charges by
// the same rule.
std::int32_t HeldAmount(ITEM_TYPE item) {
    IGameManager* gm = GameManagerLink::Get();
    if (!gm) return 0;
    return item == ITEM_TYPE::RADIATION_TOKEN ? gm->GetRadiationTokenAmount() : gm->GetCoinAmount();
}

void CreditPadPayment(BuildingArea& pad, ITEM_TYPE item, std::int32_t amount) {
    Building* building = pad.GetParentBuilding();
    IGameManager* gm = GameManagerLink::Get();
    if (!building || !gm || amount <= 0) return;
    if (item == ITEM_TYPE::RADIATION_TOKEN) gm->UpdateRadiationAmountTemp(-amount);
    else gm->UpdateCoinAmount(-amount);
    if (pad.GetBuildingAreaType() == BUILDING_AREA_TYPE::UPGRADE_AREA) building->OnBuildingUpgradeAmountPaid(item, amount);
    else building->OnBuildingUnlockAmountPay(item, amount);
}

std::int32_t PayPadNow(BuildingArea& pad) {
    const ItemAmounts* table = PadPaymentTable(pad);
    if (!table) return 0;
    // The kinds are copied out first, because crediting a payment can change the table while it is
    // being walked.
    std::vector<ITEM_TYPE> kinds;
    table->forEach([&kinds](ITEM_TYPE item, std::int32_t) { kinds.push_back(item); });
    std::int32_t total = 0;
    for (ITEM_TYPE item : kinds) {
        // The table is the building's live one: re-read it for each kind.
        const ItemAmounts* live = PadPaymentTable(pad);
        const std::int32_t* owed = live ? live->find(item) : nullptr;
        if (!owed || *owed <= 0) continue;
        const std::int32_t held = HeldAmount(item);
        if (held <= 0) break;
        for (std::int32_t flight : PaymentFlights(held, *owed)) {
            CreditPadPayment(pad, item, flight);
            total += flight;
        }
    }
    return total;
}

void CreditTurretPadPayment(TurretPad& pad, std::int32_t amount) {
    IGameManager* gm = GameManagerLink::Get();
    if (!gm || amount <= 0) return;
    gm->UpdateRadiationAmountTemp(-amount);
    pad.OnTokensPaid(amount);
}

std::int32_t PayTurretPadNow(TurretPad& pad) {
    std::int32_t total = 0;
    for (std::int32_t flight : PaymentFlights(HeldAmount(ITEM_TYPE::RADIATION_TOKEN), pad.PendingTokens())) {
        // What is owed and held can change with each payment, so both are read again per flight: a
        // flight of 10 with 4 owed and 7 held pays 4.
        const std::int32_t amount = std::min({flight, pad.PendingTokens(), HeldAmount(ITEM_TYPE::RADIATION_TOKEN)});
        if (amount <= 0) break;
        CreditTurretPadPayment(pad, amount);
        total += amount;
    }
    return total;
}
