/*
 * Scatters tokens around a point and ends the step once enough radiation tokens are collected.
 * OnTutorialStart places them through SpawnTokens and PlaceTokens, shows the arrow and message,
 * then chains frame pop-up, camera focus and guide arrow. OnItemCollected counts pickups against
 * placedTokenCount, the number really spawned. The flags started_ and ended_ bound the time in
 * which pickups count and keep late callbacks from bringing the guide arrow back after
 * OnTutorialEnd.
 */
#include "game/tutorials/token_taking_tutorial.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "game/combat/combat_pool.h"
#include "game/combat/item.h"
#include "game/combat/player.h"
#include "game/core/combat_events.h"
#include "game/tutorials/step_helpers.h"
#include "game/tutorials/tutorial_manager.h"

namespace {
constexpr const char* kArrowAnimation = "ArrowAnimation";
}

void TokenTakingTutorial::describeFields(engine::ComponentFields<TokenTakingTutorial>& f) {
    describeTutorialFields(f);
    f.field("arrow", &TokenTakingTutorial::arrow)
        .field("messageCanvas", &TokenTakingTutorial::messageCanvas)
        .field("messageFrame", &TokenTakingTutorial::messageFrame)
        .field("tokenPrefab", &TokenTakingTutorial::tokenPrefab)
        .field("numberOfTokens", &TokenTakingTutorial::numberOfTokens)
        .field("spawnRadius", &TokenTakingTutorial::spawnRadius)
        .field("objectRadius", &TokenTakingTutorial::objectRadius)
        .field("spawnPosition", &TokenTakingTutorial::spawnPosition);
}

// Subscribed for the object's whole life, not just while enabled: the setActive(false) in
// OnEnemyBaseDestroyed does not remove these listeners, only onDestroy does.
void TokenTakingTutorial::awake() {
    Player::OnItemCollected.add(this, &TokenTakingTutorial::OnItemCollected);
    CombatEvents::OnEnemyBaseDestroyed.add(this, &TokenTakingTutorial::OnEnemyBaseDestroyed);
}

void TokenTakingTutorial::onDestroy() {
    Player::OnItemCollected.remove(this, &TokenTakingTutorial::OnItemCollected);
    CombatEvents::OnEnemyBaseDestroyed.remove(this, &TokenTakingTutorial::OnEnemyBaseDestroyed);
}

void TokenTakingTutorial::start() {
    // Shown only once the step runs (a reload at a later stored step comes
    // back to this one half a second in).
    ShowArrowAndMessage(false);
}

void TokenTakingTutorial::update() {
    engine::GameObject* a = arrow.get();
    if (!a || !a->activeInHierarchy()) return;
    // Scaled by frame time so the speed does not depend on frame rate: a 0.02 second frame turns
    // the arrow 4 degrees.
    const float turn = glm::radians(kArrowSpinDegreesPerSecond) * engine().time().deltaTime();
    // The turn is multiplied on the left, so the arrow spins about the world's vertical axis even
    // if it is modelled or placed at a tilt.
    a->transform().setRotation(glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) * a->transform().rotation());
}

void TokenTakingTutorial::ShowArrowAndMessage(bool show) {
    engine::TweenManager& tweens = engine::tweens();
    // Any running bob goes first, both when hiding and when showing again, so there is never more
    // than one moving the arrow.
    tweens.killById(kArrowAnimation);
    if (engine::GameObject* canvas = messageCanvas.get()) canvas->setActive(show);
    engine::GameObject* a = arrow.get();
    if (!a) return;
    a->setActive(show);
    if (!show) return;
    glm::vec3 p = a->transform().localPosition();
    // The bob's first leg goes down to 2.5, so the arrow must start at the top, 3.0. One pass
    // takes 0.65 + 0.15 + 0.65 + 0.15 = 1.6 seconds and ends where it began, so the loop has no
    // jump.
    p.y = kArrowHigh;
    a->transform().setLocalPosition(p);
    engine::SequenceRef bob = tweens.sequence();
    bob.setId(kArrowAnimation).setTarget(a->id()).setLoops(engine::kEndlessLoops);
    bob.append(engine::tweenPositionAxis(tweens, a->transform(), engine::Axis::Y, kArrowLow, kArrowBobSeconds, true));
    bob.appendInterval(kArrowPauseSeconds);
    bob.append(engine::tweenPositionAxis(tweens, a->transform(), engine::Axis::Y, kArrowHigh, kArrowBobSeconds, true));
    bob.appendInterval(kArrowPauseSeconds);
}

std::vector<glm::vec3> TokenTakingTutorial::PlaceTokens(const glm::vec3& centre, std::int32_t count, float startRadius,
                                                        float radius, float objectRadius, engine::Random& random) {
    std::vector<glm::vec3> placed;
    // A zero or negative objectRadius would make the growth step useless, so it gives an empty
    // list, as a count of zero or less does.
    if (count <= 0 || objectRadius <= 0.0f) return placed;
    placed.reserve(static_cast<std::size_t>(count));
    const float spacing = 2.0f * objectRadius;
    // With the default objectRadius of 0.5 the spacing is 1.0 and the growth 0.25: starting at
    // 0.5, the radius reaches a spawnRadius of 5 after 18 failed tries.
    const float growth = objectRadius * 0.5f;
    float r = startRadius;
    std::int32_t failsAtFullRadius = 0;
    // Widened to 64 bits before multiplying, so a large count cannot overflow. The default 50
    // tokens allow 10000 tries.
    const std::int64_t maxTries = static_cast<std::int64_t>(count) * kTriesPerToken;
    for (std::int64_t tries = 0; tries < maxTries && static_cast<std::int32_t>(placed.size()) < count; ++tries) {
        const glm::vec3 unit = random.insideUnitSphere();
        // The ball is flattened to a disc by dropping unit.y. Every point has height 0, so the
        // distance test below is purely horizontal and centre.y plays no part.
        const glm::vec3 p(centre.x + unit.x * r, 0.0f, centre.z + unit.z * r);
        bool clear = true;
        for (const glm::vec3& q : placed) {
            if (glm::distance(p, q) < spacing) {
                clear = false;
                break;
            }
        }
        if (clear) {
            placed.push_back(p);
            continue;
        }
        if (r < radius) {
            // Below the full radius each failure widens the disc at once, which packs the middle
            // first and spreads outward only as it fills.
            r += growth;
        } else if (++failsAtFullRadius >= kTriesBeforeWidening) {
            r += growth;  // the field is full: widen it rather than try forever
            failsAtFullRadius = 0;
        }
    }
    return placed;
}

void TokenTakingTutorial::SpawnTokens() {
    engine::GameObject* centre = spawnPosition.get();
    const glm::vec3 at = centre ? centre->transform().position() : transform().position();
    const std::vector<glm::vec3> spots =
        PlaceTokens(at, numberOfTokens, objectRadius, spawnRadius, objectRadius, engine::gameplayRandom());
    // Counted afresh as tokens are taken from the pool, not set to spots.size(), since the pool
    // may run out part way.
    placedTokenCount = 0;
    for (const glm::vec3& p : spots) {
        engine::GameObject* token = combat_pool::Take(tokenPrefab.id);
        if (!token) break;  // the pool's cap: wait for those placed
        token->transform().setPosition(p);
        token->setActive(true);
        if (Item* item = token->getComponent<Item>()) {
            item->perItemValue = kTokenValue;
            item->OnSpawnedFromTutorial();
        }
        ++placedTokenCount;
    }
}

void TokenTakingTutorial::OnTutorialStart() {
    // Only the first start counts; a repeat would spawn a second field and reset the pickups.
    if (started_) return;
    started_ = true;
    collectedItemCount = 0;
    SpawnTokens();
    ShowArrowAndMessage(true);
    engine::TweenManager& tweens = engine::tweens();
    engine::GameObject* focus = spawnPosition.get();
    // The tween and camera callbacks run later, when this component may be gone, so they hold a
    // handle instead of this.
    const engine::Handle<TokenTakingTutorial> self(this);
    auto pointArrow = [self] {
        TokenTakingTutorial* t = self.get();
        if (!t || t->ended_) return;
        if (engine::GameObject* at = t->spawnPosition.get()) tutorial_steps::PointGuideArrowAt(*at);
    };
    if (engine::RectTransform* frame = messageFrame.get()) {
        // The frame grows from nothing in 0.25 seconds of real time; only then does the camera set
        // off, and the guide arrow follows when the camera is back. With no frame the camera goes
        // at once.
        frame->transform().setLocalScale(glm::vec3(0.0f));
        engine::tweenScale(tweens, frame->transform(), 1.0f, kFrameSeconds)
            .setEase(engine::Ease::OutBack)
            .setUnscaled()
            .onComplete([self, pointArrow] {
                TokenTakingTutorial* t = self.get();
                if (!t || t->ended_) return;
                if (engine::GameObject* at = t->spawnPosition.get())
                    tutorial_steps::FocusCamera(*at, kFocusSeconds, pointArrow, true);
            });
    } else if (focus) {
        tutorial_steps::FocusCamera(*focus, kFocusSeconds, pointArrow, true);
    }
    // Nothing to pick up (a pool with no room at all): the step cannot wait.
    if (placedTokenCount == 0)
        if (TutorialManager* m = tutorial_steps::ManagerIfCurrent(id)) m->EndTutorial(id, false, TutorialManager::kStepStartDelay);
}

void TokenTakingTutorial::OnItemCollected(ITEM_TYPE type) {
    if (type != ITEM_TYPE::RADIATION_TOKEN || !started_ || ended_) return;
    TutorialManager* manager = tutorial_steps::ManagerIfCurrent(id);
    if (!manager) return;
    ++collectedItemCount;
    // Any radiation token counts, wherever it came from. If 37 of 50 were placed, the 37th pickup
    // ends the step.
    if (collectedItemCount >= placedTokenCount) manager->EndTutorial(id, false, TutorialManager::kStepStartDelay);
}

void TokenTakingTutorial::OnEnemyBaseDestroyed(std::int32_t) {
    engine::GameObject* a = arrow.get();
    // The arrow's own active flag tells whether the prompt is up; if it is hidden, the event is
    // ignored and the object stays active.
    if (!a || !a->activeSelf()) return;
    ShowArrowAndMessage(false);
    gameObject().setActive(false);
}

void TokenTakingTutorial::OnTutorialEnd() {
    // Set first, so a frame or camera callback still pending returns early instead of showing the
    // guide arrow again.
    ended_ = true;
    ShowArrowAndMessage(false);
    tutorial_steps::HideGuideArrow();
}
