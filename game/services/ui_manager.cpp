/*
 * Serves icons, the interface scale and the back button to the screens. Init publishes this
 * instance as UiRefreshTarget::current, and the refresh calls look up the scene's TopBarLink anew
 * each time, so they follow scene changes and do nothing when there is no bar. The icon getters
 * return copies, and a lookup that finds nothing gives an unset UiSprite, which ApplyTo ignores,
 * leaving the image as it was.
 */
#include "game/services/ui_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/preferences.h"
#include "engine/scene_links.h"
#include "engine/ui/ui_screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "game/core/kdr_utility.h"

void UiSprite::ApplyTo(engine::Image& image) const {
    if (!set) return;
    image.icon = icon;
    image.color = color;
}

void UiManager::describeFields(engine::ComponentFields<UiManager>& f) {
    f.field("coinSprite", &UiManager::coinSprite)
        .field("radiationTokenSprite", &UiManager::radiationTokenSprite)
        .field("xpSprite", &UiManager::xpSprite)
        .field("playerFragmentSprite", &UiManager::playerFragmentSprite)
        .field("weaponFragmentSprite", &UiManager::weaponFragmentSprite)
        .field("allWeaponSprites", &UiManager::allWeaponSprites)
        .field("chestSprites", &UiManager::chestSprites)
        .field("turretSprites", &UiManager::turretSprites)
        .field("powerupSprites", &UiManager::powerupSprites);
}

void UiManager::Init() {
    DontDestroySingletonBehaviour::Init();
    UiRefreshTarget::current = this;
    // A damaged value (out of range, not a number) falls back to the default.
    const float saved = engine::preferences().getFloat(kUiScalePreference, 1.0f);
    // Both comparisons are false for a NaN, so it takes the 1.0 branch too.
    engine::UiScreen::setUiScale(saved >= kMinUiScale && saved <= kMaxUiScale ? saved : 1.0f);
}

float UiManager::UiScale() { return engine::UiScreen::uiScale(); }

// Snaps to steps of 0.05 before clamping: 0.93 becomes 18.6, rounds to 19 and gives 0.95, while
// 1.4 is cut to 1.25.
void UiManager::SetUiScale(float scale) {
    const float clamped = std::clamp(std::round(scale * 20.0f) / 20.0f, kMinUiScale, kMaxUiScale);
    engine::UiScreen::setUiScale(clamped);
    engine::preferences().setFloat(kUiScalePreference, clamped);
    engine::preferences().flush();
}

void UiManager::onDestroy() {
    // Another instance may have become the target since, and it must stay registered when this one
    // goes.
    if (UiRefreshTarget::current.get() == this) UiRefreshTarget::current = nullptr;
    DontDestroySingletonBehaviour::onDestroy();
}

void UiManager::update() {
    // Popups that went with their objects leave the stack here at the latest.
    OverlayStack::Prune();
    // Checked after the prune, so a popup that no longer exists cannot take the press in place of
    // the settings.
    if (!engine::Input::backPressed()) return;
    if (OverlayStack::IsOverlayUiActive()) {
        OverlayStack::BackPressed();
    } else if (UiController* controller = uiController.get()) {
        controller->OpenSettings();
    }
}

void UiManager::UpdateCoinInUI() {
    if (TopBarLink* bar = engine::findLink<TopBarLink>()) bar->RefreshCoins();
}

void UiManager::UpdateRadiationTokenInUI() {
    if (TopBarLink* bar = engine::findLink<TopBarLink>()) bar->RefreshRadiationTokens();
}

void UiManager::UpdateXpLevelInUI() {
    if (TopBarLink* bar = engine::findLink<TopBarLink>()) bar->RefreshXp();
}

// chestType matters only for CHEST. NONE is caught here because GetChestSprite would turn it into
// the small chest.
UiSprite UiManager::GetRewardSprite(REWARD_TYPE rewardType, CHEST_TYPE chestType) const {
    switch (rewardType) {
        case REWARD_TYPE::COIN: return coinSprite;
        case REWARD_TYPE::RADIATION_TOKEN: return radiationTokenSprite;
        case REWARD_TYPE::XP: return xpSprite;
        case REWARD_TYPE::PLAYER_FRAGMENT: return playerFragmentSprite;
        case REWARD_TYPE::WEAPON_FRAGMENT: return weaponFragmentSprite;
        case REWARD_TYPE::CHEST: return chestType == CHEST_TYPE::NONE ? UiSprite{} : GetChestSprite(chestType);
    }
    return {};
}

// Whatever is neither LARGE nor MEDIUM takes index 0. A list shorter than the index gives an unset
// sprite.
UiSprite UiManager::GetChestSprite(CHEST_TYPE chestType) const {
    const std::size_t index = chestType == CHEST_TYPE::LARGE ? 2 : chestType == CHEST_TYPE::MEDIUM ? 1 : 0;
    return index < chestSprites.size() ? chestSprites[index] : UiSprite{};
}

// Ids start at 1, so id 3 reads index 2. Testing the lower bound first keeps weaponId - 1 from
// being negative when it is cast to an unsigned size.
UiSprite UiManager::GetWeaponSprites(std::int32_t weaponId) const {
    if (weaponId < 1 || static_cast<std::size_t>(weaponId - 1) >= allWeaponSprites.size()) return {};
    return allWeaponSprites[static_cast<std::size_t>(weaponId - 1)];
}

// Matches on the stored type, so the list may be in any order. With duplicates the first entry
// wins.
UiSprite UiManager::GetTurretSprite(TURRET_TYPE turretType) const {
    for (const TurretSprites& s : turretSprites) {
        if (s.turretType == turretType) return s.turretSprite;
    }
    return {};
}

UiSprite UiManager::GetPowerupSprite(POWERUP_TYPE powerupType) const {
    for (const PowerupSprites& s : powerupSprites) {
        if (s.powerupType == powerupType) return s.powerupSprite;
    }
    return {};
}

void UiManager::CleanChildren(engine::GameObject& parent) {
    // A copy of the list, so children leaving the parent cannot disturb the loop. Three children
    // go as 2, 1, 0, and an empty list ends at once without the unsigned index wrapping into use.
    const std::vector<engine::GameObject*> children = parent.children();
    for (std::size_t i = children.size(); i-- > 0;) children[i]->engine().destroyImmediate(*children[i]);
}

std::string UiManager::FormatNumber(std::int64_t num) { return KDRUtility::FormatNumber(num); }
