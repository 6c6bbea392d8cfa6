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
    // The weapon screen's back button, when it was opened from the victory
    // popup: shows the popup again (nothing once it was claimed or closed).
    virtual void ShowAfterWeaponShop() {}
};

// The world scene's weapon screen, as the victory popup opens it.
class WeaponPopupLink {
public:
    virtual ~WeaponPopupLink() = default;
    virtual void SetView(bool shown) = 0;
};
