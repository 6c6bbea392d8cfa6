#pragma once
// How the hero's payment routine splits one item's payment into flying
// models: a fifth of what can be paid per flight (integer division), as many
// flights as that fits, then one flight with what is still owed and held.
// Each flight is credited to the pad when it lands.
#include <cstdint>
#include <vector>

// The amounts of the flights, in order, when `held` is carried and
// `itemAmount` is still to pay. Empty when nothing is held or owed.
std::vector<std::int32_t> PaymentFlights(std::int32_t held, std::int32_t itemAmount);
