#pragma once
// The cards of the turret unlock popup: the front (name, picture, what it
// targets, its price or "Free", the buy and info buttons), the back with
// the turret's first-level stats, and one stats row of the back.
//
// Sound rules kept here:
//  - the back's rows come from the pool and go back to it when the card
//    turns to its front or is dealt again, and the list is emptied then (no
//    row is counted twice or left behind);
//  - a card builds at most once: a tap while its popup closes, or a second
//    tap on a pad that already has its turret, builds and spends nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/core/data/data_records.h"
#include "game/world/turret_unlock_controller.h"

class TurretUnlockController;
class TurretUnlockCard;
class TurretUnlockPopup;

// The look of a kind on a card: its icon and colour.
engine::Icon TurretIcon(TURRET_TYPE type);
glm::vec4 TurretColour(TURRET_TYPE type);
void ShowTurretPicture(engine::Image& image, TURRET_TYPE type);
// "All" for a turret of both ground and air, else "Air" or "Ground".
std::string TurretTargetText(const TurretSpawnData& data);

class TurretStats : public engine::ComponentOf<TurretStats> {
public:
    std::vector<engine::Icon> statSprites{engine::Icon::Chevron, engine::Icon::Cross, engine::Icon::Ring};
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> attributeName;
    engine::Handle<engine::Text> attributeValue;

    static void describeFields(engine::ComponentFields<TurretStats>& f);
    // idx 0: fire rate, 1: damage, 2: attack range, of the first level.
    void SetProperties(const TurretSpawnData& data, std::int32_t idx);
};

class TurretInfoCard : public engine::ComponentOf<TurretInfoCard> {
public:
    engine::Handle<engine::Image> turretImage;
    engine::Handle<engine::Text> turretNameText;
    engine::Handle<TurretUnlockCard> turretUnlockCard;
    engine::ObjectHandle statsParent;
    engine::ObjectHandle turretStats;  // the row every row is a copy of
    // Run time.
    std::vector<engine::ObjectHandle> stats;

    static void describeFields(engine::ComponentFields<TurretInfoCard>& f);
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, stats); }
    void SetProperties(const TurretSpawnData& data, TurretUnlockController* controller, const std::string& name);
    // The back button: rows back to the pool, then the flip to the front.
    void ShowTurretUnlockCard();
    // Shown at once as the front (no flip): rows back, back side closed.
    void ResetCard();
    bool IsShowing() const;

private:
    void ReturnRows();
};

class TurretUnlockCard : public engine::ComponentOf<TurretUnlockCard> {
public:
    static constexpr float kFlipSeconds = 0.25f;
    engine::Handle<engine::Text> turretNameText;
    engine::Handle<engine::Text> unlockAmountText;
    engine::Handle<engine::Text> turretTargetText;
    engine::Handle<engine::Image> turretImage;
    engine::Handle<TurretInfoCard> turretInfoCard;
    engine::Handle<TurretUnlockPopup> popup;
    // Run time.
    TurretSpawnData turretSpawnData;
    std::int32_t unlockAmount = 0;
    bool isFree = false;
    engine::Handle<TurretUnlockController> turretUnlockController;

    static inline engine::Event<>& OnTurretSpawned = TurretOfferEvents::OnTurretSpawned;

    static void describeFields(engine::ComponentFields<TurretUnlockCard>& f);
    void SetProperties(const TurretSpawnData& data, bool free, TurretUnlockController* controller);
    // The buy button. True when a turret was built.
    bool OnCardPressed();
    // The info button.
    void ShowTurretInfoCard();
};
