// The per-level visual pieces of a building: hidden, shown and animated in.
#include <algorithm>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/world/building.h"

namespace {
// Shows the pieces that belong to a building's visual level and style, and hides the rest.
// ShowVisuals reads the stored level, clamps it and picks a style; ShowGfxOnButtonPress then
// clears the old pieces and animates in the new ones. The methods share currentVisualUpdateLevel,
// which has to be set before ShowRegularGfx or ShowPremiumGfx is called directly.
constexpr float kPieceAnimationSeconds = 0.25f;
constexpr float kMoveUpDownStartHeight = -5.0f;
}  // namespace

// With three levels, a stored 7 becomes 2 and -1 becomes 0. The empty table returns early because
// std::clamp must not be given an upper bound below its lower one; VisualList then answers nullptr
// for that 0.
std::int32_t Building::ClampVisualLevel(std::int32_t level) const {
    const auto levels = static_cast<std::int32_t>(visualsToShowOnEachLevel.size());
    if (levels == 0) return 0;
    return std::clamp(level, 0, levels - 1);
}

std::vector<VisualObject>* Building::VisualList(std::int32_t level, VisualStyle style) {
    if (level < 0 || level >= static_cast<std::int32_t>(visualsToShowOnEachLevel.size())) return nullptr;
    BuildingLevelVisuals& visuals = visualsToShowOnEachLevel[static_cast<std::size_t>(level)];
    return style == VisualStyle::Premium ? &visuals.premiumVisuals : &visuals.regularVisuals;
}

void Building::HideActiveVisuals() {
    for (auto& level : visualsToShowOnEachLevel) {
        for (auto& piece : level.regularVisuals)
            if (piece.gameObject && piece.gameObject->activeSelf()) piece.gameObject->setActive(false);
    }
    for (auto& level : visualsToShowOnEachLevel) {
        for (auto& piece : level.premiumVisuals)
            if (piece.gameObject && piece.gameObject->activeSelf()) piece.gameObject->setActive(false);
    }
}

void Building::ShowVisuals() {
    if (!IsBuildingOpen() || visualsToShowOnEachLevel.empty()) return;
    // Hiding first also gets past the early return in ShowGfxOnButtonPress, so the pieces are
    // animated in again even if this level was already showing.
    HideActiveVisuals();
    // The stored level may come from a longer visual table (another build of
    // the scene) or be damaged: keep it inside this building's levels.
    currentVisualUpdateLevel = ClampVisualLevel(engine::preferences().getInt(VisualLevelKey(GetBuildingId()), 0));
    if (currentVisualStyle == VisualStyle::Premium) ShowPremiumGfx();
    else ShowRegularGfx();
}

void Building::ShowRegularGfx() {
    if (auto* list = VisualList(currentVisualUpdateLevel, VisualStyle::Regular)) ShowGfxOnButtonPress(*list, VisualStyle::Regular);
}

void Building::ShowPremiumGfx() {
    if (auto* list = VisualList(currentVisualUpdateLevel, VisualStyle::Premium)) ShowGfxOnButtonPress(*list, VisualStyle::Premium);
}

void Building::ShowGfxOnButtonPress(std::vector<VisualObject>& visualObjects, VisualStyle style) {
    // The first piece stands for the whole list: if it is active, the list counts as shown and
    // nothing is replayed.
    if (!visualObjects.empty() && visualObjects.front().gameObject && visualObjects.front().gameObject->activeSelf())
        return;
    HideActiveVisuals();
    for (VisualObject& piece : visualObjects) AnimateIn(piece);
    // Lower levels add only the pieces marked to stay. At level 2, each piece of level 2 appears,
    // plus the marked ones of levels 0 and 1 in the same style.
    for (std::int32_t level = 0; level < currentVisualUpdateLevel; ++level) {
        std::vector<VisualObject>* lower = VisualList(level, style);
        if (!lower) continue;
        for (VisualObject& piece : *lower)
            if (piece.willBeActiveOnUpgrade) AnimateIn(piece);
    }
}

void Building::AnimateIn(VisualObject& piece) {
    engine::GameObject* object = piece.gameObject.get();
    if (!object) return;
    engine::Transform& t = object->transform();
    engine::TweenManager& tweens = engine::TweenSystem::of(engine());
    if (piece.visualAnimationStyle == VisualAnimationStyle::ScalingUpDown) {
        // A piece caught mid-animation would remember a partial scale.
        tweens.killTarget(object->id(), true);
        piece.prevScale = t.localScale();
        // Scaled to 0 before it is activated, so the piece is not seen at full size ahead of its
        // growth.
        t.setLocalScale(glm::vec3(0.0f));
        object->setActive(true);
        engine::tweenScale(tweens, t, piece.prevScale, kPieceAnimationSeconds);
        return;
    }
    tweens.killTarget(object->id(), true);
    // The resting height is read before the piece is moved down to its start. A remembered height
    // at or below -5 is kept and not read again.
    if (piece.yPos > kMoveUpDownStartHeight) piece.yPos = t.localPosition().y;
    glm::vec3 p = t.position();
    p.y = kMoveUpDownStartHeight;
    t.setPosition(p);
    object->setActive(true);
    engine::tweenPositionAxis(tweens, t, engine::Axis::Y, piece.yPos, kPieceAnimationSeconds);
}
