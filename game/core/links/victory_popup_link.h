#pragma once
// The victory popup as the area progression uses it: the reward record that
// caps the kept tokens, and the screen itself.
#include <cstdint>

struct RewardData;

class VictoryPopupLink {
public:
    virtual ~VictoryPopupLink() = default;
    // The reward record of an area number (the popup's list is indexed by
    // number - 1); nullptr when it has none.
    virtual const RewardData* GetRewardData(std::int32_t areaNumber) const = 0;
    virtual void SetRadiationTokens(std::int32_t liveCount, std::int32_t keptCount, std::int32_t cap) = 0;
    virtual void ShowVictory() = 0;
};
