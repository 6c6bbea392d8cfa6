#pragma once
// The 3D models of the menus: the selected weapon turning on its own on the
// weapon screen, and the hero holding the equipped weapon on the PLAYER
// screen, turned by dragging. Each showcase sits on the root of a model
// stage (engine::ModelStage) placed in the scene file; the screen shows the
// stage's picture in a ModelImage with a ShowcaseTouchArea on it. All the
// motion runs on the unscaled clock, so it goes on while the world popup
// holds the game clock, and it is the same in a headless run (where nothing
// is drawn).
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_render/particle_system.h"
#include "engine/ui/pointer_events.h"

// One weapon's model on a showcase.
struct WeaponShowcaseData {
    static constexpr const char* recordName = "WeaponShowcaseData";
    std::int32_t weaponId = 0;
    engine::ObjectHandle weaponModel;
    template <class F> static void describeFields(F& f) {
        f.field("weaponId", &WeaponShowcaseData::weaponId).field("weaponModel", &WeaponShowcaseData::weaponModel);
    }
};

namespace showcase_rules {
// The turn one drag event gives (degrees): the pointer moved more than
// kDeadZone pixels right turns one way, more than kDeadZone left the other,
// anything smaller (a vertical drag, a shaking finger) not at all.
inline constexpr float kDeadZone = 0.15F;
float DragTurn(float previousX, float newX, float speed, float unscaledDt);
}  // namespace showcase_rules

class WeaponShowcase : public engine::ComponentOf<WeaponShowcase> {
public:
    // Authored.
    engine::ObjectHandle gunModelsHolder, gunCameraHolder, gunShowcaseBg;
    float autoRotationSpeed = 10.0F;  // degrees per second
    float dragRotationSpeed = 50.0F;  // degrees per second of dragging
    std::vector<WeaponShowcaseData> weaponVisuals;
    engine::Handle<engine::ParticleSystem> upgradeEffect, rankupEffect;
    static void describeFields(engine::ComponentFields<WeaponShowcase>& f);

    // Run time.
    bool canStartRotation = false;
    float startPos = 0.0F;
    engine::ObjectHandle currentWeaponVisual;

    void update() override;

    void OnPopupShowed();
    void OnPopupClosed();
    void SetWeaponModel(std::int32_t weaponId);
    void OnUpgradePressed();
    // After a short beat: the rank-up effect and sound, one whole turn, a
    // shake; `onParticleShown` 1.5 s after that.
    void OnWeaponRankup(std::function<void()> onParticleShown);
    void OnPointerDown(float x);
    void OnDrag(float x);
    void OnPointerUp();

    // The camera holder's turn about the up axis since it opened (0..360
    // degrees; the rank-up's whole turn leaves it as it was).
    float Heading() const;

private:
    void Shake();
    float heading_ = 0.0F;
    float resumeIn_ = -1.0F;     // real seconds until auto rotation resumes after a drag
    float rankupIn_ = -1.0F;     // until the rank-up effect starts
    float rankupDoneIn_ = -1.0F; // until onParticleShown
    std::function<void()> onParticleShown_;
};

class PlayerShowcaseUI : public engine::ComponentOf<PlayerShowcaseUI> {
public:
    // Authored.
    engine::ObjectHandle playerShowcaseModel, playerCamHolder, playerShowcaseBg;
    float dragRotationSpeed = 50.0F;
    std::vector<WeaponShowcaseData> weaponVisuals;
    engine::Handle<engine::ParticleSystem> upgradeEffect;  // optional
    static void describeFields(engine::ComponentFields<PlayerShowcaseUI>& f);

    float startPos = 0.0F;

    // Shows the stage with the hero holding `weaponId` (the equipped one).
    void OnPopupShowed(std::int32_t weaponId);
    void OnPopupClosed();
    void SetWeaponModel(std::int32_t weaponId);
    void OnUpgradePressed();
    void OnPointerDown(float x);
    void OnDrag(float x);
    float Heading() const;

private:
    float heading_ = 0.0F;
};

// The pointer handling of a showcase's picture: presses and drags on the
// element go to the WeaponShowcase or PlayerShowcaseUI on `showcase`. It
// takes the drag before any scroll view around it, so turning the model
// never slides the menu's views.
class ShowcaseTouchArea : public engine::ComponentOf<ShowcaseTouchArea>,
                          public engine::PointerDownHandler,
                          public engine::PointerUpHandler,
                          public engine::DragHandler {
public:
    engine::ObjectHandle showcase;
    static void describeFields(engine::ComponentFields<ShowcaseTouchArea>& f) {
        f.field("showcase", &ShowcaseTouchArea::showcase);
    }
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onDrag(const engine::PointerEvent& e) override;
    bool usesDragThreshold() const override { return false; }
};
