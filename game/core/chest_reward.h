#pragma once
// What an opened chest pays out; rolled by the chest manager, granted by the
// game manager in one economy save.
#include <cstdint>

struct ChestReward {
    std::int32_t rewardCoin = 0;
    std::int32_t playerFragment = 0;
    std::int32_t weaponFragment = 0;
};
