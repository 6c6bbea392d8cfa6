#pragma once
// The PLAYER view: the hero's four stats with the present and next value
// and one upgrade button paid in coins and player fragments together. The
// rules are HeroUpgrade's. Built in code under its own rectangle.
#include <array>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "game/screens/model_showcase.h"

struct PlayerDataSO;

class PlayerUpgradePopup : public engine::ComponentOf<PlayerUpgradePopup> {
public:
    // The hero's model (a model stage in the scene); without one a shield stands in.
    engine::Handle<PlayerShowcaseUI> playerShowcaseUI;
    static void describeFields(engine::ComponentFields<PlayerUpgradePopup>& f) {
        f.field("playerShowcaseUI", &PlayerUpgradePopup::playerShowcaseUI);
    }

    void awake() override;
    void SetView(bool flag);
    void UpgradeButtonPressed();
    void SetStatData();

    std::array<engine::Handle<engine::Text>, 4> currentStatText, nextStatText;
    engine::Handle<engine::Text> upradeText, upgradeCostCoinText, upgradeCostCoinTextCurrent, upgradeCostFragmentText,
        upgradeCostFragmentTextCurrent, levelText;
    engine::ObjectHandle upgradeButtonRect, maxRect;
    engine::Handle<engine::Image> heroPicture;
    engine::Handle<engine::ModelImage> heroModelPicture;

private:
    const PlayerDataSO* Data() const;
    bool shown_ = false;
};
