#pragma once
// The crediting side of the hero's payment on a building pad. The hero's
// routine flies one model per entry of PaymentFlights and, as each lands,
// calls CreditPadPayment; PayPadNow runs the same payments without the
// flights (headless runs, bots, tests).
#include <cstdint>

#include "game/core/enums.h"
#include "game/world/building.h"

class BuildingArea;

// The table the hero pays from on this pad: the building's pending unlock
// amounts on an unlock pad, its pending upgrade amounts on an upgrade pad;
// nullptr on other pads or without a building.
const ItemAmounts* PadPaymentTable(const BuildingArea& pad);

// How much of the item the hero carries (coins, or the live token count).
std::int32_t HeldAmount(ITEM_TYPE item);

// One landed flight: takes `amount` from the game manager's counts (coins
// are saved at once, tokens change the live count) and credits the pad's
// building, which lowers its price, updates the label and saves its state.
void CreditPadPayment(BuildingArea& pad, ITEM_TYPE item, std::int32_t amount);

// Every flight the hero's routine would pay, in its order: the table's item
// kinds one after the other; a kind still owed but not held at all ends the
// payment (later kinds are not paid). Returns the total credited.
std::int32_t PayPadNow(BuildingArea& pad);

class TurretPad;

// The same for a turret pad, paid in tokens only: one landed flight takes
// the tokens from the live count and credits the pad; PayTurretPadNow pays
// every flight at once and returns the total.
void CreditTurretPadPayment(TurretPad& pad, std::int32_t amount);
std::int32_t PayTurretPadNow(TurretPad& pad);
