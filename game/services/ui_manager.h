#pragma once
// The persistent UI manager of every screen: reward, chest, weapon, turret
// and power-up icons, the compact number format, the overlay stack's entry
// points (overlay_stack.h holds the stack itself, low enough for every
// folder), the coin / token / XP refresh of whichever top bar the scene has,
// and the back button: Escape or the gamepad's B closes the top popup, or,
// with none open, opens the scene's settings.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/canvas_commands.h"
#include "engine/scene_render/render_field_names.h"
#include "game/core/enums.h"
#include "game/core/overlay_stack.h"
#include "game/core/ui_refresh.h"
#include "game/services/singleton_behaviour.h"
#include "game/services/ui_controller.h"

namespace engine { class Image; }

// An icon as the front end draws it: a shape and its colour. `set` is false
// for "no image".
struct UiSprite {
    static constexpr const char* recordName = "UiSprite";
    engine::Icon icon = engine::Icon::None;
    glm::vec4 color{1.0f};
    bool set = false;
    template <class F> static void describeFields(F& f) {
        f.field("icon", &UiSprite::icon).field("color", &UiSprite::color).field("set", &UiSprite::set);
    }
    // Shows it on `image` (nothing for "no image").
    void ApplyTo(engine::Image& image) const;
};

struct TurretSprites {
    static constexpr const char* recordName = "TurretSprites";
    TURRET_TYPE turretType = TURRET_TYPE::NONE;
    UiSprite turretSprite;
    template <class F> static void describeFields(F& f) {
        f.field("turretType", &TurretSprites::turretType).field("turretSprite", &TurretSprites::turretSprite);
    }
};

struct PowerupSprites {
    static constexpr const char* recordName = "PowerupSprites";
    POWERUP_TYPE powerupType = POWERUP_TYPE::DRONE;
    UiSprite powerupSprite;
    template <class F> static void describeFields(F& f) {
        f.field("powerupType", &PowerupSprites::powerupType).field("powerupSprite", &PowerupSprites::powerupSprite);
    }
};

// The top bar of the scene (main menu or world), found through the links.
class TopBarLink {
public:
    virtual ~TopBarLink() = default;
    virtual void RefreshCoins() = 0;
    virtual void RefreshRadiationTokens() = 0;
    virtual void RefreshXp() = 0;
};

class UiManager : public Ostrel::DontDestroySingletonBehaviour<UiManager>, public UiRefreshTarget {
public:
    static void describeFields(engine::ComponentFields<UiManager>& f);

    UiSprite coinSprite, radiationTokenSprite, xpSprite, playerFragmentSprite, weaponFragmentSprite;
    // Weapon id k at index k - 1.
    std::vector<UiSprite> allWeaponSprites;
    // 0 small, 1 medium, 2 large.
    std::vector<UiSprite> chestSprites;
    std::vector<TurretSprites> turretSprites;
    std::vector<PowerupSprites> powerupSprites;
    engine::Handle<UiController> uiController;

    // The same events as the overlay stack's.
    static inline engine::Event<>& OnPopupEnabled = OverlayStack::OnPopupEnabled;
    static inline engine::Event<>& OnPopuDisabled = OverlayStack::OnPopuDisabled;
    static inline engine::Event<>& OnOverlayUiStactEmpty = OverlayStack::OnOverlayUiStactEmpty;

    static UiManager* GetInstance() { return Instance(); }

    void OnOverlayUiEnabled(IOverlayUI& item, const OverlayOptions& options = {}) { OverlayStack::Open(item, options); }
    void OnOverlayUiDisabled(IOverlayUI& item, float releaseSeconds = 0.0f) { OverlayStack::Close(item, releaseSeconds); }
    bool IsOverlayUiActive() const { return OverlayStack::IsOverlayUiActive(); }

    UiController* GetUiController() const { return uiController.get(); }
    void AttachUIController(UiController& controller) { uiController = &controller; }

    void UpdateCoinInUI() override;
    void UpdateRadiationTokenInUI() override;
    void UpdateXpLevelInUI() override;

    UiSprite GetRewardSprite(REWARD_TYPE rewardType, CHEST_TYPE chestType) const;
    UiSprite GetChestSprite(CHEST_TYPE chestType) const;
    UiSprite GetWeaponSprites(std::int32_t weaponId) const;
    UiSprite GetTurretSprite(TURRET_TYPE turretType) const;
    UiSprite GetPowerupSprite(POWERUP_TYPE powerupType) const;

    // The interface size (a multiplier of every screen canvas, for small and
    // large screens), kept in the preference store and applied at start.
    static constexpr const char* kUiScalePreference = "uiScale";
    static constexpr float kMinUiScale = 0.8f;
    static constexpr float kMaxUiScale = 1.25f;
    static float UiScale();
    // Clamped to kMinUiScale ... kMaxUiScale, applied at once and saved.
    static void SetUiScale(float scale);

    // Destroys every child of `parent` at once, last first.
    static void CleanChildren(engine::GameObject& parent);
    static std::string FormatNumber(std::int64_t num);

    void update() override;
    void onDestroy() override;

protected:
    void Init() override;
};
