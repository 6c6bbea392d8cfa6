#include "app/autoplay/decisions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/selectable.h"
#include "game/core/overlay_stack.h"
#include "game/core/world_table.h"
#include "game/powerups/powerup_card.h"
#include "game/powerups/powerup_controller.h"
#include "game/screens/lost_popup.h"
#include "game/screens/turret_cards.h"
#include "game/screens/turret_unlock_popup.h"
#include "game/screens/victory_popup.h"

namespace autoplay {

namespace {

// A person does not tap twice in a blink: taps at least this many frames apart.
constexpr std::int64_t kTapGapFrames = 24;
// Back to safe ground when the force field has this little left.
constexpr float kForceFieldReserve = 2.0f;
// Off to heal below this share of health, back at it above the second.
constexpr float kHurt = 0.35f;
constexpr float kHealed = 0.85f;
// Items this near are worth the detour even in a fight.
constexpr float kNearbyItem = 7.0f;
// Items on won ground further back than the last two areas only this near.
constexpr float kWorthAWalk = 30.0f;
// Off a pad that took nothing for this long after its wait.
constexpr double kPadPatience = 4.0;
constexpr double kPadGiveUpSeconds = 40.0;

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

glm::vec3 flatDirection(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    const float l = std::hypot(d.x, d.z);
    return l > 1e-4f ? d / l : glm::vec3(0.0f, 0.0f, 1.0f);
}

template <class T, class Keep>
const T* nearest(const std::vector<T>& things, const glm::vec3& from, Keep keep) {
    const T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const T& t : things) {
        if (!keep(t)) continue;
        const float d = flatDistance(t.position, from);
        if (d < bestDistance) {
            bestDistance = d;
            best = &t;
        }
    }
    return best;
}

bool canPay(const SeenPad& pad, const Sight& s) {
    return (pad.coins > 0 && s.coins > 0) || (pad.tokens > 0 && s.tokens > 0);
}

std::optional<TapTarget> turretChoice(engine::Engine& engine, const TurretUnlockPopup& popup, const Sight& s) {
    std::vector<TurretUnlockCard*> cards;
    popup.gameObject().getComponentsInChildren(cards);
    // The first card it can take; a free one first.
    std::stable_sort(cards.begin(), cards.end(), [](const TurretUnlockCard* a, const TurretUnlockCard* b) {
        return a->isFree && !b->isFree;
    });
    for (const TurretUnlockCard* card : cards) {
        if (!card->isFree && card->unlockAmount > s.tokens) continue;
        if (auto tap = findTap(engine, &card->gameObject(), named("Buy"))) return tap;
    }
    return std::nullopt;
}

std::optional<TapTarget> powerUpTap(engine::Engine& engine) {
    const PowerUpController* controller = PowerUpController::Find();
    if (!controller) return std::nullopt;
    for (const auto& handle : controller->powerupCards) {
        const PowerupCard* card = handle.get();
        if (!card || card->isLocked || !card->isPowerupReadyToUse) continue;
        if (const engine::Button* use = card->powerupUseButton.get()) {
            if (auto tap = findTap(engine, &use->gameObject(), [](const engine::Button&) { return true; })) return tap;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<TapTarget> Brain::answerScreen(engine::Engine& engine, const Sight& s, std::string& plan) {
    if (const TurretUnlockPopup* turrets = engine.findFirstActive<TurretUnlockPopup>(); turrets && turrets->isOpen) {
        plan = "choose a turret";
        return turrets->AcceptsInput() ? turretChoice(engine, *turrets, s) : std::nullopt;
    }
    if (const LostPopup* lost = engine.findFirstActive<LostPopup>(); lost && lost->IsShown()) {
        const bool afford = s.coins >= LostPopup::kContinueCost;
        plan = afford ? "continue after the loss" : "restart after the loss";
        if (!lost->AcceptsInput()) return std::nullopt;
        return findTap(engine, &lost->gameObject(), labelled(afford ? "CONTINUE" : "RESTART"));
    }
    if (const VictoryPopup* victory = engine.findFirstActive<VictoryPopup>(); victory && victory->IsShown()) {
        plan = "take the victory rewards";
        if (!victory->AcceptsInput()) return std::nullopt;
        return findTap(engine, &victory->gameObject(), labelled("CONTINUE"));
    }
    if (IOverlayUI* top = OverlayStack::Top()) {
        // Something else is up (a message, a reward screen): its obvious
        // button, else a tap on it to go on.
        plan = "answer the popup on top";
        const auto* component = dynamic_cast<engine::Component*>(top);
        if (!component) return std::nullopt;
        for (const char* label : {"CONTINUE", "CLAIM", "COLLECT", "OK", "CLOSE", "BACK"})
            if (auto tap = findTap(engine, &component->gameObject(), labelled(label))) return tap;
        return tapOnObject(engine, component->gameObject());
    }
    if (s.scene == worlds::kMainMenuScene) {
        plan = "press PLAY";
        return findTap(engine, nullptr, labelled("PLAY"));
    }
    return std::nullopt;
}

std::optional<glm::vec3> Brain::safeSpot(const Sight& s) const {
    // The nearest dome, else the won ground behind.
    const SeenDome* dome = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const SeenDome& d : s.domes) {
        const float distance = flatDistance(d.centre, s.hero) - d.radius;
        if (distance < best) {
            best = distance;
            dome = &d;
        }
    }
    std::optional<glm::vec3> behind;
    const std::size_t won = static_cast<std::size_t>(std::max(0, s.lastUnlocked));
    if (won < s.grounds.size()) {
        const SeenGround& g = s.grounds[won];
        behind = glm::vec3(std::clamp(s.hero.x, g.minX + 2.0f, g.maxX - 2.0f), 0.0f, g.maxZ - 3.0f);
    }
    // Standing in a dome and still not safe (it is still rising, or the
    // game does not count it yet): the won ground is the sure way out.
    const bool domeFailsHere = s.insideDome(s.hero, 0.0f);
    if (dome && !domeFailsHere && (!behind || best < flatDistance(*behind, s.hero))) {
        return dome->centre + flatDirection(dome->centre, s.hero) * std::max(0.0f, std::min(dome->radius - 2.0f, flatDistance(dome->centre, s.hero)));
    }
    return behind;
}

std::optional<glm::vec3> Brain::firingSpot(const Sight& s) const {
    const SeenBase* base = nearest(s.bases, s.hero, [](const SeenBase&) { return true; });
    if (!base) return std::nullopt;
    const float reach = std::max(3.0f, s.shootRange * 0.7f);
    // Under a dome when one reaches far enough.
    for (const SeenDome& d : s.domes) {
        const float apart = flatDistance(d.centre, base->position);
        const float along = std::max(0.0f, apart - reach);
        if (along <= d.radius - 1.5f) return d.centre + flatDirection(d.centre, base->position) * along;
    }
    return base->position + flatDirection(base->position, s.hero) * reach;
}

Intent Brain::play(engine::Engine& engine, const Sight& s) {
    Intent intent;
    const double now = s.gameSeconds;
    padsGivenUp_.erase(std::remove_if(padsGivenUp_.begin(), padsGivenUp_.end(), [now](const auto& p) { return p.second < now; }),
                       padsGivenUp_.end());
    const auto givenUp = [this](const SeenPad& pad) {
        return std::any_of(padsGivenUp_.begin(), padsGivenUp_.end(),
                           [&](const auto& p) { return flatDistance(p.first, pad.position) < 0.5f; });
    };

    // Out of toxic ground before the force field gives out.
    // (The field takes a moment to rise after the hero steps in: only its
    // timer running low, or health going while exposed, sends it back.)
    const bool exposed = !s.heroSafe && !s.insideDome(s.hero, 0.5f);
    if (exposed && s.forceFieldActive && s.forceFieldLeft < kForceFieldReserve) retreatUntil_ = now + 1.0;
    if (now < retreatUntil_ || (exposed && !s.forceFieldActive && s.health < s.maxHealth * 0.6f)) {
        intent.goal = safeSpot(s);
        intent.arrive = 1.0f;
        intent.plan = "out of the toxic ground";
        return intent;
    }
    // Badly hurt in a fight: back to safe ground until healed (a death
    // loses the zone or 200 coins).
    if (s.fightOn && s.health < s.maxHealth * kHurt) recovering_ = true;
    if (!s.fightOn || s.health > s.maxHealth * kHealed) recovering_ = false;
    if (recovering_) {
        // Behind the payload: its guns and the turrets round it take on
        // the units that follow; standing still under their blows heals nothing.
        if (s.payloadPresent && !s.payloadDestroyed && s.safeAt(s.payload)) {
            intent.goal = s.payload + glm::vec3(0.0f, 0.0f, -3.0f);
        } else {
            intent.goal = safeSpot(s);
        }
        intent.arrive = 1.5f;
        intent.plan = "heal on safe ground";
        return intent;
    }

    // Power-ups when there is something to hit.
    if (s.fightOn && !s.readyCards.empty() && (!s.units.empty() || !s.bases.empty())) {
        if (auto tap = powerUpTap(engine)) intent.tap = tap;
    }

    // A payment under way: stay while it goes on.
    if (padInPayment_) {
        const SeenPad* pad = nearest(s.pads, *padInPayment_, [&](const SeenPad& p) { return flatDistance(p.position, *padInPayment_) < 0.5f; });
        const bool progress = s.coins < padCoinsAtStart_ || s.tokens < padTokensAtStart_;
        if (pad && canPay(*pad, s) && (progress || now - padSince_ < kPadPatience)) {
            if (progress) {
                padCoinsAtStart_ = s.coins;
                padTokensAtStart_ = s.tokens;
                padSince_ = now;
            }
            intent.goal = pad->position;
            intent.arrive = 0.3f;
            intent.plan = "pay the pad";
            return intent;
        }
        if (pad && !progress && canPay(*pad, s)) padsGivenUp_.push_back({pad->position, now + kPadGiveUpSeconds});
        padInPayment_.reset();
    }
    const auto goPay = [&](const SeenPad& pad) {
        if (flatDistance(pad.position, s.hero) < 0.6f || pad.heroOn) {
            padInPayment_ = pad.position;
            padSince_ = now;
            padCoinsAtStart_ = s.coins;
            padTokensAtStart_ = s.tokens;
        }
        intent.goal = pad.position;
        intent.arrive = 0.3f;
        intent.plan = pad.kind == PadKind::Turret ? "pay a turret pad" : "pay a building pad";
        return intent;
    };

    const auto reachableItem = [&](const SeenItem& item) {
        // Won ground near the front (not the camp's coins a world away).
        if (item.area >= 0 && item.area <= s.lastUnlocked)
            return item.area + 1 >= s.lastUnlocked || flatDistance(item.position, s.hero) < kWorthAWalk;
        return s.fightOn && (item.area == s.currentLocked || s.insideDome(item.position));
    };
    const auto nearItem = [&](const SeenItem& item) { return reachableItem(item) && flatDistance(item.position, s.hero) < kNearbyItem; };
    const auto payable = [&](const SeenPad& pad) {
        if (givenUp(pad) || !canPay(pad, s)) return false;
        return (pad.area >= 0 && pad.area <= s.lastUnlocked) || (s.fightOn && pad.area == s.currentLocked);
    };

    if (s.fightOn && !s.bases.empty()) {
        // The dome first: it makes the zone safe to fight in.
        if (const SeenPad* pad = nearest(s.pads, s.hero, [&](const SeenPad& p) {
                return payable(p) && p.kind == PadKind::Building && p.area == s.currentLocked;
            }))
            return goPay(*pad);
        if (const SeenItem* item = nearest(s.items, s.hero, nearItem)) {
            intent.goal = item->position;
            intent.arrive = 0.3f;
            intent.plan = "pick up an item";
            return intent;
        }
        // Turrets for the zone being fought, as soon as the tokens pay for one.
        if (const SeenPad* pad = nearest(s.pads, s.hero, [&](const SeenPad& p) {
                return payable(p) && p.kind == PadKind::Turret && p.tokens <= s.tokens &&
                       (p.area == s.currentLocked || p.area == s.lastUnlocked);
            }))
            return goPay(*pad);
        // Units at a weakened payload: go and help it.
        if (s.payloadPresent && s.payloadHealth < s.payloadMaxHealth * 0.5f) {
            if (const SeenUnit* unit = nearest(s.units, s.payload, [&](const SeenUnit& u) { return flatDistance(u.position, s.payload) < 6.0f; })) {
                intent.goal = unit->position + flatDirection(unit->position, s.payload) * std::max(2.0f, s.shootRange * 0.5f);
                intent.arrive = 1.0f;
                intent.plan = "defend the payload";
                return intent;
            }
        }
        intent.goal = firingSpot(s);
        intent.arrive = 0.8f;
        // The hero fires only at what its body faces.
        if (const SeenBase* base = nearest(s.bases, s.hero, [](const SeenBase&) { return true; })) intent.face = base->position;
        intent.plan = "shoot the bases";
        return intent;
    }

    if (const SeenItem* item = nearest(s.items, s.hero, reachableItem)) {
        intent.goal = item->position;
        intent.arrive = 0.3f;
        intent.plan = "pick up an item";
        return intent;
    }
    if (const SeenPad* pad = nearest(s.pads, s.hero, payable)) return goPay(*pad);
    if (wonZones_ < 0) wonZones_ = s.lastUnlocked;
    if (s.lastUnlocked > wonZones_) {
        wonZones_ = s.lastUnlocked;
        wonAt_ = now;
        victoryOpened_ = false;
    }
    victoryOpened_ = victoryOpened_ || s.victoryShown;
    // The victory screen opens a moment after the win; the payload drives
    // on after it: the next fight waits for both (or a while, if no screen comes).
    const bool settling = wonAt_ >= 0.0 && now - wonAt_ < 12.0 && !victoryOpened_;
    if (s.attackPad && !s.payloadDriving && !settling) {
        intent.goal = *s.attackPad;
        intent.arrive = 0.3f;
        intent.plan = "step on the attack pad";
        return intent;
    }
    if (s.payloadPresent && !s.payloadDestroyed) {
        intent.goal = s.payload;
        intent.arrive = 4.0f;
        intent.plan = "follow the payload";
        return intent;
    }
    intent.plan = "wait";
    return intent;
}

Intent Brain::decide(engine::Engine& engine, const Sight& s, std::int64_t frame) {
    Intent intent;
    std::string screenPlan;
    std::optional<TapTarget> tap = answerScreen(engine, s, screenPlan);
    if (!screenPlan.empty()) {
        // A popup is up (or the menu shows): hands off the stick.
        intent.plan = screenPlan;
        if (tap && frame - lastTapFrame_ >= kTapGapFrames) {
            intent.tap = tap;
            lastTapFrame_ = frame;
        }
        return intent;
    }
    if (!s.inWorld || !s.heroPresent || !s.heroAlive) {
        intent.plan = s.inWorld ? "wait for the hero" : "wait";
        return intent;
    }
    intent = play(engine, s);
    if (intent.tap && frame - lastTapFrame_ < kTapGapFrames) intent.tap.reset();
    if (intent.tap) lastTapFrame_ = frame;
    return intent;
}

}  // namespace autoplay
