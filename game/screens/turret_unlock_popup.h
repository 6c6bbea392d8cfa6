#pragma once
// The turret unlock popup: opened by a paid turret pad, it slows the game to
// a tenth, slides its panel up and deals three turret cards from the world's
// offer. The first card is free, the second free about one time in five,
// the others cost the run's radiation tokens. Choosing a card closes the
// popup and builds that turret on the pad; refresh deals a new hand.
// The panel and its cards are built in code when the component is created.
//
// Sound rules kept here:
//  - taps stop the moment the close starts (a card cannot build twice);
//  - its slow motion is a hold on the overlay stack, which writes the clock
//    through the one time-scale writer (a running time-scale tween ends
//    before each new write, so the opening and closing slow-downs never
//    fight each other or another popup's pause).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/tween/tween_handle.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/core/data/data_records.h"
#include "game/core/overlay_stack.h"
#include "game/screens/turret_cards.h"
#include "game/world/turret_unlock_controller.h"

class TurretUnlockPopup : public engine::ComponentOf<TurretUnlockPopup>, public TurretUnlockPopupLink, public IOverlayUI {
public:
    static constexpr float kSlowTimeScale = 0.1f;
    static constexpr float kTimeScaleSeconds = 0.3f;
    static constexpr float kToastSeconds = 3.0f;
    // Authored.
    float ySize = 800.0f;
    float darkBgOpacity = 0.65f;
    // Run time (built in awake).
    std::vector<engine::Handle<TurretUnlockCard>> turretUnlockCards;
    std::vector<TurretSpawnData> turretSpawnData;
    engine::Handle<TurretUnlockController> turretUnlockController;
    engine::Handle<engine::RectTransform> bg;
    engine::Handle<engine::Image> darkBg;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::ObjectHandle refreshButton;
    bool isOpen = false;
    bool acceptsInput = false;
    std::int32_t hands = 0;  // hands dealt, for tests and the report

    static inline engine::Event<>& OnTurretUnlockPopupShowed = TurretOfferEvents::OnTurretUnlockPopupShowed;

    static void describeFields(engine::ComponentFields<TurretUnlockPopup>& f);
    void awake() override;
    void onDestroy() override;
    void visitHandles(engine::HandleVisitor& v) override;

    // IOverlayUI: on the overlay stack while shown, holding the clock at a
    // tenth. The offer must be answered: back does not close it.
    void OnUIEnabled() override;
    void OnUIDisabled() override;
    bool OnBackRequested() override { return false; }

    // TurretUnlockPopupLink (the HUD's entry point).
    void ShowTurretUnlockPopup(bool flag, TurretUnlockController* controller) override;

    void SetView(bool flag, float darkBgTransitionTime, float bgScaleTime, float opacity, bool canPause);
    void SetTurretCards(TurretUnlockController* controller);
    void OnRefreshButtonPressed();
    void OnPopupEnabled();
    // Whether a card's press may act now (open, not closing).
    bool AcceptsInput() const { return isOpen && acceptsInput; }
    void ShowToast(const std::string& message);

    // The hand the next deal draws from: the world's offer (the world
    // controller's draw), or this list when set (tests, a scene without one).
    std::vector<TurretSpawnData> offerOverride;

private:
    void Build();
    engine::Routine DealCards();
    engine::RoutineHandle dealing_;
};
