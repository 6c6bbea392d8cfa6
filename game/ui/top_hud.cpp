/*
 * Draws the player's coins, tokens, XP and zone progress into the top bar. start fills everything
 * once; later changes come as calls through TopBarLink and WorldHudLink, since nothing here polls
 * per frame. Figures are read afresh from GameManager on each refresh, so the record must be
 * updated before the call. InitAreaProgress sets maxArea and the zone slider's range, which
 * ProgressArea and ShowFinalProgress then rely on.
 */
#include "game/ui/top_hud.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/game_manager.h"
#include "game/core/world_table.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"

// In a world of five zones, zone 3 with two bases gets icon 0 and "X2", while zone 5 gets icon 1
// and an empty count however many bases it has.
void AreaProgressIcon::SetProperties(std::int32_t areaId, std::int32_t lastAreaId) {
    const bool last = areaId == lastAreaId;
    const std::size_t which = last ? 1 : 0;
    if (engine::Image* image = icon.get(); image && which < icons.size()) icons[which].ApplyTo(*image);
    std::string count;
    if (!last) {
        const AreaController* areas = AreaController::GetInstance();
        const Area* area = areas ? areas->GetArea(areaId) : nullptr;
        // Area::OnOpen empties the base list, so a zone already restored as conquered shows no
        // count.
        if (area && area->EnemyBases().size() > 1) count = "X" + std::to_string(area->EnemyBases().size());
    }
    if (engine::Text* t = countText.get()) t->text = count;
}

void TopHud::describeFields(engine::ComponentFields<TopHud>& f) {
    f.field("coinText", &TopHud::coinText)
        .field("radiationTokenText", &TopHud::radiationTokenText)
        .field("xpText", &TopHud::xpText)
        .field("levelText", &TopHud::levelText)
        .field("areaText", &TopHud::areaText)
        .field("levelSlider", &TopHud::levelSlider)
        .field("areaSlider", &TopHud::areaSlider)
        .field("areaProgressIcon", &TopHud::areaProgressIcon)
        .field("areaProgressParent", &TopHud::areaProgressParent);
}

void TopHud::awake() {
    engine().links().add<TopBarLink>(*this);
    engine().links().add<WorldHudLink>(*this);
}

void TopHud::onDestroy() {
    engine().links().remove<TopBarLink>(*this);
    engine().links().remove<WorldHudLink>(*this);
}

void TopHud::start() {
    UpdateCoinAmount();
    UpdateRediationAmount();
    UpdateXpLevel();
    InitAreaProgress();
}

void TopHud::UpdateCoinAmount() {
    if (GameManager* gm = GameManager::GetInstance()) {
        if (engine::Text* t = coinText.get()) t->text = UiManager::FormatNumber(gm->GetCoinAmount());
    }
}

void TopHud::UpdateRediationAmount() {
    if (GameManager* gm = GameManager::GetInstance()) {
        if (engine::Text* t = radiationTokenText.get()) t->text = UiManager::FormatNumber(gm->GetRadiationTokenAmount());
    }
}

void TopHud::UpdateXpLevel() {
    GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    const PlayerData& player = gm->GetPlayerData();
    const std::int32_t next = PlayerData::GetXPforLevel(player.currentXpLevel + 1);
    if (engine::Text* t = xpText.get()) t->text = std::to_string(player.xp) + "/" + std::to_string(next);
    if (engine::Slider* s = levelSlider.get()) {
        // The share is total XP over the next level's threshold: 30 of 120 gives 0.25. A threshold
        // of zero or less gives an empty bar instead of a division by zero.
        const float share = next > 0 ? static_cast<float>(player.xp) / static_cast<float>(next) : 0.0f;
        engine::tweenSliderValue(engine::TweenSystem::of(engine()), *s, share, 0.2f).setEase(engine::Ease::InQuint);
    }
    if (engine::Text* t = levelText.get()) t->text = std::to_string(player.currentXpLevel);
}

// With five zones, a record of 6 is shown as "Zone: 5/5". The clamp is skipped when there are no
// zones, because its upper bound would fall below its lower one.
std::string TopHud::ZoneText(std::int32_t areaId, std::int32_t zones) {
    // Once the last zone is won the record points one past it (no zone is
    // left to fight): the counter stops at the last one.
    const std::int32_t shown = zones > 0 ? std::clamp(areaId, 1, zones) : areaId;
    return "Zone: " + std::to_string(shown) + "/" + std::to_string(zones);
}

// Five zones stand at -175, -55, 65, 185 and 305. With six the step is 92 and the last icon moves
// from 268 to 293, which leaves more room for its larger scale.
float TopHud::IconX(std::int32_t k, std::int32_t zones) {
    const float x0 = zones == 5 ? -175.0f : -192.0f;
    const float step = zones == 5 ? 120.0f : 92.0f;
    float x = x0 + static_cast<float>(k - 1) * step;
    if (zones == 6 && k == zones) x += 25.0f;
    return x;
}

void TopHud::InitAreaProgress() {
    GameManager* gm = GameManager::GetInstance();
    const std::int32_t world = gm ? gm->GetPlayerData().currentWorldId : 1;
    const std::int32_t area = gm ? gm->GetPlayerData().currentAreaId : 1;
    maxArea = worlds::zonesIn(world);
    if (engine::Text* t = areaText.get()) t->text = ZoneText(area, maxArea);
    if (engine::Slider* s = areaSlider.get()) {
        s->setMinValue(1.0f);
        // The range runs one past the last zone, so winning that zone still has a step to fill.
        // With five zones it is 1 to 6, and a record of 3 stands at 2/5 of the bar.
        s->setMaxValue(static_cast<float>(maxArea + 1));
        s->setValueWithoutNotify(static_cast<float>(area));
    }
    engine::GameObject* parent = areaProgressParent.get();
    if (!parent || !engine::templates().has(areaProgressIcon.id)) return;
    UiManager::CleanChildren(*parent);
    for (std::int32_t k = 1; k <= maxArea; ++k) {
        engine::GameObject* copy = &engine::templates().instantiate(areaProgressIcon.id, parent);
        if (auto* rect = copy->getComponent<engine::RectTransform>()) rect->anchoredPosition = {IconX(k, maxArea), 0.0f};
        if (AreaProgressIcon* icon = copy->getComponent<AreaProgressIcon>()) icon->SetProperties(k, maxArea);
        if (k == maxArea) copy->transform().setLocalScale(glm::vec3(1.35f));
    }
}

// Slides to the recorded zone and changes the text only when the slide ends. The zone number is
// captured at the start, so a later change of the record does not alter this text, and the handle
// covers a HUD destroyed before then.
void TopHud::ProgressArea() {
    GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    const std::int32_t area = gm->GetPlayerData().currentAreaId;
    engine::Slider* s = areaSlider.get();
    if (!s) return;
    engine::Handle<TopHud> self(this);
    engine::tweenSliderValue(engine::TweenSystem::of(engine()), *s, static_cast<float>(area), 0.75f)
        .setEase(engine::Ease::OutQuint)
        .onComplete([self, area] {
            TopHud* hud = self.get();
            if (!hud) return;
            if (engine::Text* t = hud->areaText.get()) t->text = ZoneText(area, hud->maxArea);
        });
}

// Fills the slider to its end whatever zone the record holds; the zone text is left alone.
void TopHud::ShowFinalProgress() {
    if (engine::Slider* s = areaSlider.get()) {
        engine::tweenSliderValue(engine::TweenSystem::of(engine()), *s, static_cast<float>(maxArea + 1), 0.75f)
            .setEase(engine::Ease::OutQuint);
    }
}
