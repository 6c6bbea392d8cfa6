#pragma once
// What a building costs: an amount per carried resource. Building data holds
// the unlock cost as a list of these and the upgrade costs as one list per level.
#include <cstdint>
#include <vector>

#include "game/core/enums.h"

struct RequiredItem {
    ITEM_TYPE itemType = ITEM_TYPE::COIN;
    std::int32_t itemAmount = 0;

    RequiredItem() = default;
    RequiredItem(ITEM_TYPE type, std::int32_t amount) : itemType(type), itemAmount(amount) {}
    friend bool operator==(const RequiredItem&, const RequiredItem&) = default;
};

struct RequiredItemList {
    std::vector<RequiredItem> requiredItems;

    RequiredItemList() = default;
    explicit RequiredItemList(std::vector<RequiredItem> items) : requiredItems(std::move(items)) {}
    friend bool operator==(const RequiredItemList&, const RequiredItemList&) = default;
};
