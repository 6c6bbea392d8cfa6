#pragma once
// A turret unlock pad: the hero pays its token price, the pad folds away and
// the turret unlock popup offers turret kinds; the chosen one is placed on
// the pad's spawn point. The pad keeps what was paid and the turret it
// placed in the building table (turret_pad_save.h).
//
// Sound rules kept here:
//  - one turret per pad: a second choice (a double tap, a popup dealt twice)
//    builds nothing;
//  - a fold decides when it starts what it hides: a turret chosen while the
//    pad folds away stays shown;
//  - the area switching its pads on shows the turret a pad placed, never the
//    paid pad again; a pad paid in full whose offer was never taken (the
//    game ended with the popup open) comes back owing nothing and offers
//    again when the hero has waited on it.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/event.h"
#include "engine/handle.h"
#include "game/core/authored/authored_types.h"
#include "game/core/data/data_records.h"
#include "game/core/links/world_part_links.h"
#include "game/world/placed_turret.h"
#include "game/world/turret_pad.h"
#include "game/world/turret_pad_save.h"

class TurretUnlockController;

// The turret offer's notices, kept here so that the tutorial hears them
// without knowing the popup: the popup was shown, a card built a turret.
struct TurretOfferEvents {
    static inline engine::Event<> OnTurretUnlockPopupShowed;
    static inline engine::Event<> OnTurretSpawned;
};

// The HUD's entry point to the turret unlock popup.
class TurretUnlockPopupLink {
public:
    virtual ~TurretUnlockPopupLink() = default;
    virtual void ShowTurretUnlockPopup(bool flag, TurretUnlockController* controller) = 0;
};

class TurretUnlockController : public engine::ComponentOf<TurretUnlockController, TurretPad>, public TurretPadLink {
public:
    static constexpr float kFoldSeconds = 0.5f;
    // Authored.
    TurretUnlockAreaData turretUnlockAreaData;
    std::vector<engine::ObjectHandle> areaContents;
    engine::ObjectHandle turretSpawnPos;
    // Run time.
    std::int32_t currentUnlockAmount = 0;
    glm::vec3 prevScale{1.0f};
    engine::Handle<PlacedTurret> spawnedTurret;

    static void describeFields(engine::ComponentFields<TurretUnlockController>& f);
    void awake() override;
    void start() override;

    const ::TurretUnlockAreaData& GetTurretUnlockAreaData() const { return turretUnlockAreaData; }
    std::int32_t GetUnlockAmount() const { return currentUnlockAmount; }
    void OnUnlockAmountPaid(std::int32_t amount);
    // Places a turret of the kind on the spawn point; false (nothing done)
    // when one stands here already or the kind names no template.
    bool SpawnTurret(const TurretSpawnData& data);
    // The hero waited on a pad that owes nothing and has no turret: the
    // offer opens again.
    void ReopenOffer();
    // The popup closed without building anything (not the usual way out):
    // the pad comes back owing nothing.
    void OfferClosed();
    bool IsOfferOpen() const { return offerOpen_; }
    PlacedTurret* SpawnedTurret() const { return spawnedTurret.get(); }
    engine::GameObject* SpawnedTurretObject() const;
    // What the pad holds now: its turret, or its payment so far.
    TurretPadState CurrentState() const;

    // TurretPad.
    void DoItemDropEffect() override;
    std::int32_t PendingTokens() const override { return currentUnlockAmount; }
    void OnTokensPaid(std::int32_t amount) override { OnUnlockAmountPaid(amount); }
    bool AcceptsHero() const override { return !spawnedTurret.get(); }

    // TurretPadLink.
    void TurnAreaOn() override;
    void TurnAreaOff() override;
    bool KeepsHidden(const engine::GameObject& child) const override;

protected:
    void OnPlayerEnter() override;
    void OnPlayerExit() override;

private:
    void RestoreSaved();
    void Save() const;
    void OpenOffer();
    void Fold();
    bool restored_ = false;
    bool offerOpen_ = false;
    // The area's last word: its pads (and their turrets) shown or not.
    bool areaOn_ = true;
};
