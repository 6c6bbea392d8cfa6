#pragma once
// The world scene's top bar: coins, the run's radiation tokens, the XP
// level, and the zone strip (one icon per zone of the world, the final zone
// larger, a slider that moves on as zones are conquered).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/template_library.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/core/links/hud_links.h"
#include "game/services/ui_manager.h"

class AreaProgressIcon : public engine::ComponentOf<AreaProgressIcon> {
public:
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> countText;
    // 0 an ordinary zone, 1 the final zone.
    std::vector<UiSprite> icons;

    static void describeFields(engine::ComponentFields<AreaProgressIcon>& f) {
        f.field("icon", &AreaProgressIcon::icon).field("countText", &AreaProgressIcon::countText).field("icons", &AreaProgressIcon::icons);
    }
    // The final zone shows the final icon and no count; another shows "X{n}"
    // when its area has more than one enemy base.
    void SetProperties(std::int32_t areaId, std::int32_t lastAreaId);
};

class TopHud : public engine::ComponentOf<TopHud>, public TopBarLink, public WorldHudLink {
public:
    engine::Handle<engine::Text> coinText, radiationTokenText, xpText, levelText, areaText;
    engine::Handle<engine::Slider> levelSlider, areaSlider;
    engine::TemplateRef areaProgressIcon;
    engine::ObjectHandle areaProgressParent;
    std::int32_t maxArea = 5;

    static void describeFields(engine::ComponentFields<TopHud>& f);
    void awake() override;
    void start() override;
    void onDestroy() override;

    void UpdateCoinAmount();
    void UpdateRediationAmount();
    void UpdateXpLevel();
    void InitAreaProgress();
    void ProgressArea();
    void ShowFinalProgress();

    void RefreshCoins() override { UpdateCoinAmount(); }
    void RefreshRadiationTokens() override { UpdateRediationAmount(); }
    void RefreshXp() override { UpdateXpLevel(); }
    void AdvanceAreaProgress() override { ProgressArea(); }
    void FillAreaProgress() override { ShowFinalProgress(); }
    void SetEnemyBaseIndicatorVisible(bool) override {}

    // "Zone: {0}/{1}" for the record's area, never past the last zone.
    static std::string ZoneText(std::int32_t areaId, std::int32_t zones);
    // Local x of zone k's icon in a world of `zones` zones.
    static float IconX(std::int32_t k, std::int32_t zones);
};
