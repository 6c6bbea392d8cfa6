/*
 * Runs a reward icon's flight as two parallel tweens on game time, one for position and one for
 * scale, both tagged with the object's id. The scale sequence ends with the callback that calls
 * Land, so the landing is driven by it and not by the move.
 */
#include "game/services/flying_object.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/rect_transform.h"
#include "game/services/audio_manager.h"

namespace Pellan::Model {

void FlyingObject::Fly(const glm::vec3& destination, std::function<void()> onFlyComplete) {
    engine::TweenManager& tweens = engine::tweens();
    engine::GameObject& self = gameObject();
    // Clears the tweens of an earlier Fly so that two flights do not pull on one icon; an action
    // still pending from it is replaced below.
    tweens.killTarget(self.id());
    onFlyComplete_ = std::move(onFlyComplete);
    flying_ = true;

    // The move: UI icons move their rect's pivot, others their transform.
    engine::ObjectHandle object(self);
    auto get = [object]() -> glm::vec3 {
        engine::GameObject* o = object.get();
        if (!o) return glm::vec3(0.0f);
        if (auto* rect = o->getComponent<engine::RectTransform>()) return rect->worldPosition();
        return o->transform().position();
    };
    auto set = [object](const glm::vec3& p) {
        engine::GameObject* o = object.get();
        if (!o) return;
        if (auto* rect = o->getComponent<engine::RectTransform>()) rect->setWorldPosition(p);
        else o->transform().setPosition(p);
    };
    tweens.to<glm::vec3>(get, set, destination, kFlightSeconds)
        .setEase(engine::Ease::InBack)
        .setTarget(self.id())
        .setUnscaled(false);

    // The scale, in parallel: pop to 0.7, then shrink to 0.5 as it lands.
    self.transform().setLocalScale(glm::vec3(0.0f));
    engine::SequenceRef seq = tweens.sequence();
    seq.setTarget(self.id()).setUnscaled(false);
    seq.append(engine::tweenScale(tweens, self.transform(), kPopScale, kPopSeconds).setEase(engine::Ease::OutBounce));
    // 1.0 - 0.3 leaves 0.7 s, so the shrink ends together with the one-second move.
    seq.append(engine::tweenScale(tweens, self.transform(), kLandingScale, kFlightSeconds - kPopSeconds));
    seq.appendCallback([me = engine::Handle<FlyingObject>(this)] {
        if (FlyingObject* f = me.get()) f->Land();
    });
}

void FlyingObject::Land() {
    // Cleared before the action runs, so a FlyingCount made from it no longer includes this icon.
    flying_ = false;
    std::function<void()> landed = std::move(onFlyComplete_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    onFlyComplete_ = nullptr;
    if (landed) landed();
    engine().destroy(gameObject());
    AudioManager::CallPlaySFX(Sound::FlyObjectDrop);
}

}  // namespace Pellan::Model
