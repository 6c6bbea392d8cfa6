/*
 * Fills the two faces of a turret offer card, turns them over, and makes a buy tap into a built
 * turret. Dealing writes the offer to the front, which keeps the turret data, price and pad that
 * later presses work from. The info press fills the back from that data, with stat rows taken from
 * an object pool, and then flips; going back returns the rows and flips the other way. A buy
 * checks popup, pad and tokens, then builds, closes the popup, charges and raises the event. A
 * front that was never dealt has no pad, so its buy press builds nothing.
 */
#include "game/screens/turret_cards.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/palette.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/links/game_manager_link.h"
#include "game/core/links/tutorial_link.h"
#include "game/services/audio_manager.h"
#include "game/services/object_pool.h"
#include "game/services/ui_manager.h"
#include "game/screens/turret_unlock_popup.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/core/kdr_utility.h"
#include "game/world/turret_unlock_controller.h"
#include "game/world/world_controller.h"

namespace {
constexpr std::int32_t kTurretTutorialStep = 2;
// The template row is 86 high, so a gap of 10 shows between rows, and the third ends 2 * 96 + 86 =
// 278 below the top of the 300 high stats box.
constexpr float kRowHeight = 96.0f;

ObjectPool& RowPool(engine::Engine& engine) {
    if (ObjectPool* pool = ObjectPool::instance.get()) return *pool;
    return engine.createObject("ObjectPool").addComponent<ObjectPool>();
}

// The %g format keeps up to six significant digits and drops trailing zeros: 2.0 gives "2" and
// 1.50 gives "1.5".
std::string StatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Squeezes one side to zero width, then widens the other, 0.25 s each. Earlier tweens on the two
// objects are killed first because they would write the same scales. The sequence runs unscaled,
// since the popup opens its overlay with a slow time scale that would drag the turn out.
void Flip(engine::Engine& engine, engine::GameObject& from, engine::GameObject& to) {
    engine::TweenManager& tweens = engine::TweenSystem::of(engine);
    tweens.killTarget(from.id());
    tweens.killTarget(to.id());
    to.transform().setLocalScale({0.0f, 1.0f, 1.0f});
    // The side turned away is hidden, not only squeezed: its labels and
    // buttons must neither show nor take taps.
    tweens.sequence()
        .append(engine::tweenScaleAxis(tweens, from.transform(), engine::Axis::X, 0.0f, TurretUnlockCard::kFlipSeconds)
                    .setEase(engine::Ease::OutQuint))
        .appendCallback([f = engine::ObjectHandle(from), t = engine::ObjectHandle(to)] {
            // Both sides are looked up again through handles, because either may have been
            // destroyed since the press.
            if (engine::GameObject* o = f.get()) o->setActive(false);
            if (engine::GameObject* o = t.get()) o->setActive(true);
        })
        .append(engine::tweenScaleAxis(tweens, to.transform(), engine::Axis::X, 1.0f, TurretUnlockCard::kFlipSeconds)
                    .setEase(engine::Ease::OutQuint))
        .setUnscaled();
}
}  // namespace

engine::Icon TurretIcon(TURRET_TYPE type) {
    switch (type) {
    case TURRET_TYPE::CANNON: return engine::Icon::Circle;
    case TURRET_TYPE::MACHINE_GUN: return engine::Icon::Plus;
    case TURRET_TYPE::MISSILE: return engine::Icon::TriangleUp;
    case TURRET_TYPE::AIR_CANNON: return engine::Icon::Chevron;
    case TURRET_TYPE::INFERNO: return engine::Icon::Star;
    case TURRET_TYPE::PLASMA: return engine::Icon::Bolt;
    case TURRET_TYPE::MORTAR: return engine::Icon::RingedDisc;
    default: return engine::Icon::None;
    }
}

glm::vec4 TurretColour(TURRET_TYPE type) {
    switch (type) {
    case TURRET_TYPE::CANNON: return engine::palette::rgb(230, 159, 0);
    case TURRET_TYPE::MACHINE_GUN: return engine::palette::rgb(86, 180, 233);
    case TURRET_TYPE::MISSILE: return engine::palette::rgb(213, 94, 0);
    case TURRET_TYPE::AIR_CANNON: return engine::palette::rgb(240, 228, 66);
    case TURRET_TYPE::INFERNO: return engine::palette::rgb(204, 121, 167);
    case TURRET_TYPE::PLASMA: return engine::palette::rgb(0, 158, 115);
    case TURRET_TYPE::MORTAR: return engine::palette::rgb(160, 128, 96);
    default: return glm::vec4(1.0f);
    }
}

void ShowTurretPicture(engine::Image& image, TURRET_TYPE type) {
    // The UI manager's authored picture when it has one, else the kind's own look.
    if (const UiManager* ui = UiManager::GetInstance()) {
        const UiSprite sprite = ui->GetTurretSprite(type);
        if (sprite.set) {
            sprite.ApplyTo(image);
            return;
        }
    }
    image.icon = TurretIcon(type);
    image.color = TurretColour(type);
}

// The count is tested first: for a turret with two entries the front one alone would give "Air" or
// "Ground". An empty list gives an empty text.
std::string TurretTargetText(const TurretSpawnData& data) {
    if (data.targetEnemyTypes.size() == 2) return "All";
    if (!data.targetEnemyTypes.empty() && data.targetEnemyTypes.front() == EnemyActionArea::AIR) return "Air";
    if (!data.targetEnemyTypes.empty() && data.targetEnemyTypes.front() == EnemyActionArea::GROUND) return "Ground";
    return "";
}

// ---- stats row ----

void TurretStats::describeFields(engine::ComponentFields<TurretStats>& f) {
    f.field("icon", &TurretStats::icon)
        .field("attributeName", &TurretStats::attributeName)
        .field("attributeValue", &TurretStats::attributeValue);
}

void TurretStats::SetProperties(const TurretSpawnData& data, std::int32_t idx) {
    // A turret without levels shows the values of a default TurretAttribs, because front() on an
    // empty vector is undefined.
    const TurretAttribs first = data.LevelWiseTurretStats.empty() ? TurretAttribs{} : data.LevelWiseTurretStats.front();
    static constexpr const char* kNames[] = {"Fire Rate", "Damage", "Attack Range"};
    const float values[] = {first.fireRate, first.damage, first.attackRange};
    // One index picks icon, name and value, so the three lists must keep the same order. It is
    // clamped, so 5 shows the attack range. The icon has its own size check because statSprites is
    // a public vector and may be shorter.
    const auto i = static_cast<std::size_t>(std::clamp(idx, 0, 2));
    if (engine::Image* image = icon.get(); image && i < statSprites.size()) image->icon = statSprites[i];
    if (engine::Text* name = attributeName.get()) name->text = kNames[i];
    if (engine::Text* value = attributeValue.get()) value->text = StatText(values[i]);
}

// ---- back side ----

void TurretInfoCard::describeFields(engine::ComponentFields<TurretInfoCard>& f) {
    f.field("turretImage", &TurretInfoCard::turretImage)
        .field("turretNameText", &TurretInfoCard::turretNameText)
        .field("turretUnlockCard", &TurretInfoCard::turretUnlockCard)
        .field("statsParent", &TurretInfoCard::statsParent)
        .field("turretStats", &TurretInfoCard::turretStats);
}

bool TurretInfoCard::IsShowing() const { return gameObject().activeSelf(); }

// Filling, flipping back and resetting all call this, so the list is cleared to leave a second
// call nothing to return. Rows that were destroyed resolve to null and are skipped.
void TurretInfoCard::ReturnRows() {
    ObjectPool& pool = RowPool(engine());
    for (const engine::ObjectHandle& row : stats)
        if (engine::GameObject* o = row.get()) pool.ReturnToPool(o);
    stats.clear();
}

void TurretInfoCard::SetProperties(const TurretSpawnData& data, TurretUnlockController* /*controller*/,
                                   const std::string& name) {
    if (engine::Image* image = turretImage.get()) ShowTurretPicture(*image, data.turretType);
    if (engine::Text* text = turretNameText.get()) text->text = name;
    // Old rows go back before new ones are taken, so filling the card twice still leaves three
    // rows and not six.
    ReturnRows();
    engine::GameObject* parent = statsParent.get();
    const engine::GameObject* row = turretStats.get();
    if (!parent || !row) return;
    ObjectPool& pool = RowPool(engine());
    for (std::int32_t idx = 0; idx < 3; ++idx) {
        // A pooled copy may carry the transform of an earlier use, so parent, scale and rotation
        // are set on each one. The rows sit at y 0, -96 and -192, and each is activated only after
        // its texts are written.
        engine::GameObject& copy = pool.GetObject(*row);
        copy.setParent(parent, false);
        copy.transform().setLocalScale(glm::vec3(1.0f));
        copy.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (auto* rect = copy.getComponent<engine::RectTransform>())
            rect->anchoredPosition = {0.0f, -kRowHeight * static_cast<float>(idx)};
        if (TurretStats* stat = copy.getComponent<TurretStats>()) stat->SetProperties(data, idx);
        copy.setActive(true);
        stats.emplace_back(copy);
    }
}

void TurretInfoCard::ShowTurretUnlockCard() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->CallPlaySFX(Sound::ButtonClick);
    ReturnRows();
    const TurretUnlockCard* front = turretUnlockCard.get();
    if (front) Flip(engine(), gameObject(), front->gameObject());
}

void TurretInfoCard::ResetCard() {
    ReturnRows();
    // The kill comes before the scale is written, here and for the front below, since a tween
    // still running would overwrite the value.
    engine::TweenSystem::of(engine()).killTarget(gameObject().id());
    transform().setLocalScale({0.0f, 1.0f, 1.0f});
    gameObject().setActive(false);
    if (const TurretUnlockCard* front = turretUnlockCard.get()) {
        engine::TweenSystem::of(engine()).killTarget(front->gameObject().id());
        front->gameObject().transform().setLocalScale(glm::vec3(1.0f));
        front->gameObject().setActive(true);
    }
}

// ---- front side ----

void TurretUnlockCard::describeFields(engine::ComponentFields<TurretUnlockCard>& f) {
    f.field("turretNameText", &TurretUnlockCard::turretNameText)
        .field("unlockAmountText", &TurretUnlockCard::unlockAmountText)
        .field("turretTargetText", &TurretUnlockCard::turretTargetText)
        .field("turretImage", &TurretUnlockCard::turretImage)
        .field("turretInfoCard", &TurretUnlockCard::turretInfoCard)
        .field("popup", &TurretUnlockCard::popup);
}

void TurretUnlockCard::SetProperties(const TurretSpawnData& data, bool free, TurretUnlockController* controller) {
    turretSpawnData = data;
    isFree = free;
    turretUnlockController = controller;
    const WorldController* world = WorldController::GetInstance();
    const AreaController* areas = AreaController::GetInstance();
    const Area* unlocked = areas ? areas->GetCurrentUnlockedArea() : nullptr;
    // The price asked for is that of the area after the current unlocked one: id 3 asks for 4, and
    // no area counts as 0 and asks for 1. A free card stores the amount too, but isFree is tested
    // before it is shown or charged.
    unlockAmount = data.GetUnlockAmount(world ? world->worldId : 1, (unlocked ? unlocked->ID() : 0) + 1);
    if (TurretInfoCard* back = turretInfoCard.get(); back && back->IsShowing()) back->ResetCard();
    if (engine::Text* t = turretNameText.get()) t->text = data.GetTurretName();
    if (engine::Text* t = unlockAmountText.get()) t->text = isFree ? "Free" : KDRUtility::FormatNumber(unlockAmount);
    if (engine::Image* image = turretImage.get()) ShowTurretPicture(*image, data.turretType);
    if (engine::Text* t = turretTargetText.get()) t->text = TurretTargetText(data);
}

bool TurretUnlockCard::OnCardPressed() {
    TurretUnlockPopup* owner = popup.get();
    if (owner && !owner->AcceptsInput()) return false;  // closing, or not open
    TurretUnlockController* pad = turretUnlockController.get();
    if (!pad) return false;
    IGameManager* gm = GameManagerLink::Get();
    // A free card needs no game manager, while a paid one without it is refused. A balance equal
    // to the price is enough: at a price of 50, 50 tokens buy and 49 bring the toast and leave the
    // popup open.
    if (!isFree && (!gm || gm->GetRadiationTokenAmount() < unlockAmount)) {
        if (owner) owner->ShowToast("Not enough Radiation Tokens");
        return false;
    }
    if (AudioManager* audio = AudioManager::GetInstance()) audio->CallPlaySFX(Sound::GunEquip);
    // Built before the close, so the closing popup finds the pad taken and
    // does not bring the paid pad back. Spent only for a turret that was
    // built (a pad that has one builds nothing).
    const bool built = pad->SpawnTurret(turretSpawnData);
    if (owner) owner->ShowTurretUnlockPopup(false, nullptr);
    if (!built) return false;
    if (!isFree && gm) gm->UpdateRadiationAmountTemp(-unlockAmount);
    // Raised last, so listeners run after the popup has begun to close and the charge has been
    // made.
    OnTurretSpawned.raise();
    return true;
}

void TurretUnlockCard::ShowTurretInfoCard() {
    // While the tutorial is unfinished and at this step, the info press does nothing and the card
    // stays on the side with the buy button.
    if (const TutorialManagerLink* t = engine::findLink<TutorialManagerLink>();
        t && !t->IsTutorialFinished() && t->GetCurrentTutorialId() == kTurretTutorialStep)
        return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->CallPlaySFX(Sound::ButtonClick);
    TurretInfoCard* back = turretInfoCard.get();
    if (!back) return;
    // The back is filled before the flip so that its rows are in place when it turns up.
    // SetProperties ignores the controller, hence the null.
    back->SetProperties(turretSpawnData, nullptr, turretSpawnData.GetTurretName());
    Flip(engine(), gameObject(), back->gameObject());
}
