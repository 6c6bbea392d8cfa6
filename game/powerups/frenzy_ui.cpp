/*
 * Turns enemy deaths into a timed frenzy and shows both on one bar. Deaths arrive through an event
 * subscription held while the component is enabled, and the one that reaches the world's threshold
 * calls StartFrenzy. From then on update runs frenzyTimer down and calls EndFrenzy at zero;
 * outside frenzy it eases the bar towards the share of kills collected. isFrenzyMode decides which
 * of the two jobs update does and whether a death counts. The icon's pulse follows the same flag
 * but is also dropped and restarted as the component is switched off and on.
 */
#include "game/powerups/frenzy_ui.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/palette.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_elements.h"
#include "game/core/combat_events.h"
#include "game/core/live_progress.h"
#include "game/services/audio_manager.h"

void FrenzyUI::describeFields(engine::ComponentFields<FrenzyUI>& f) {
    f.field("killCountForFrenzy", &FrenzyUI::killCountForFrenzy)
        .field("frenzyDuration", &FrenzyUI::frenzyDuration)
        .field("flameParticle", &FrenzyUI::flameParticle)
        .field("frenzySlider", &FrenzyUI::frenzySlider)
        .field("icon", &FrenzyUI::icon)
        .field("duration", &FrenzyUI::duration);
}

FrenzyUI* FrenzyUI::Find() { return instance.get(); }

namespace {
template <class T> T ForWorld(const std::vector<T>& list, T fallback) {
    // This must come before the clamp: with an empty list the upper bound would be -1, below the
    // lower bound, which std::clamp does not allow.
    if (list.empty()) return fallback;
    const std::int32_t world = LiveProgress::Get().currentWorldId();
    // World 1 reads entry 0. With four entries, world 6 gives min(5, 3) = 3, the last one, and
    // world 0 gives -1, raised to 0.
    const auto index = static_cast<std::size_t>(std::clamp<std::int32_t>(world - 1, 0, static_cast<std::int32_t>(list.size()) - 1));
    return list[index];
}
}  // namespace

// At least 1, because update divides by this value.
std::int32_t FrenzyUI::KillsNeeded() const { return std::max<std::int32_t>(1, ForWorld<std::int32_t>(killCountForFrenzy, 1)); }
float FrenzyUI::FrenzySeconds() const { return ForWorld<float>(frenzyDuration, 0.0f); }

void FrenzyUI::awake() {
    instance = this;
    BuildLook();
}

void FrenzyUI::BuildLook() {
    if (frenzySlider.get() && icon.get()) return;
    engine::GameObject& root = gameObject();
    engine::Engine& e = engine();
    if (!root.getComponent<engine::RectTransform>()) root.addComponent<engine::RectTransform>().sizeDelta = {420, 64};
    if (!frenzySlider.get()) {
        engine::addIconImage(
            engine::createUiElement(e, "Track", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject(),
            engine::Icon::None, engine::palette::kPanel, 30.0f);
        auto& fill = engine::addIconImage(
            engine::createUiElement(e, "Fill", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {28, 0}, {-76, -20}).gameObject(),
            engine::Icon::None, engine::palette::kOrange, 20.0f);
        fill.fillMethod = engine::FillMethod::Horizontal;
        fill.fillAmount = 0.0f;
        frenzySlider = fill;
    }
    if (!icon.get()) {
        icon = engine::addIconImage(
            engine::createUiElement(e, "Icon", root, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {24, 0}, {84, 84}).gameObject(),
            engine::Icon::Bolt, engine::palette::kYellow);
    }
}

void FrenzyUI::start() {
    killCount = 0;
    if (engine::Image* fill = frenzySlider.get()) fill->fillAmount = 0.0f;
}

void FrenzyUI::onEnable() {
    deathToken_ = CombatEvents::OnEnemyDeath.add(
        this, std::function<void(engine::GameObject&)>([this](engine::GameObject&) { OnEnemyDeath(); }));
    if (isFrenzyMode) StartPulse();  // shown again mid-frenzy
}

void FrenzyUI::onDisable() {
    CombatEvents::OnEnemyDeath.remove(deathToken_);
    StopPulse();
}

void FrenzyUI::onDestroy() {
    StopPulse();
    if (instance.get() == this) instance = nullptr;
}

void FrenzyUI::OnEnemyDeath() {
    // Kills made during frenzy do not count towards the next one.
    if (isFrenzyMode) return;
    if (++killCount >= KillsNeeded()) StartFrenzy();
}

void FrenzyUI::StartFrenzy() {
    FrenzyStatus.raise(true);
    frenzyTimer = FrenzySeconds();
    isFrenzyMode = true;
    killCount = 0;
    ++frenzyCount;
    AudioManager::CallPlaySFX(Sound::Frenzy);
    if (engine::ParticleSystem* flame = flameParticle.get(); flame && !flame->isPlaying()) flame->play();
    StartPulse();
}

void FrenzyUI::EndFrenzy() {
    FrenzyStatus.raise(false);
    frenzyTimer = 0.0f;
    isFrenzyMode = false;
    if (engine::Image* fill = frenzySlider.get()) fill->fillAmount = 0.0f;
    if (engine::ParticleSystem* flame = flameParticle.get()) flame->stopAndClear();
    StopPulse();
}

void FrenzyUI::update() {
    const float dt = engine().time().deltaTime();
    engine::Image* fill = frenzySlider.get();
    if (isFrenzyMode) {
        frenzyTimer -= dt;
        // The bar stays full for the whole frenzy; this comes before the end check so that the
        // empty bar set by EndFrenzy is what remains on the last frame.
        if (fill) fill->fillAmount = 1.0f;
        if (frenzyTimer <= 0.0f) EndFrenzy();
        return;
    }
    if (!fill) return;
    const float goal = static_cast<float>(killCount) / static_cast<float>(KillsNeeded());
    // Closes a part of the gap per frame: at dt = 0.02 it moves 20% of the way. The clamp keeps a
    // frame longer than 0.1 s from overshooting the goal.
    fill->fillAmount += (goal - fill->fillAmount) * std::clamp(10.0f * dt, 0.0f, 1.0f);
}

void FrenzyUI::StartPulse() {
    engine::Image* i = icon.get();
    // A hidden meter starts no pulse; onEnable starts it if frenzy is still running by then.
    if (!i || engine::tweens().isActive(pulse) || !gameObject().activeInHierarchy()) return;
    pulse = engine::tweenScale(engine::tweens(), i->transform(), 0.75f, duration)
                .setEase(engine::Ease::Linear)
                .setLoops(engine::kEndlessLoops, engine::LoopType::Yoyo)
                .setId(kPulseTag);
}

void FrenzyUI::StopPulse() {
    if (!pulse.isNone()) engine::tweens().kill(pulse);
    pulse = {};
    // Reset after the kill, so the next pulse starts from full size and not from wherever the last
    // one stopped.
    if (engine::Image* i = icon.get()) i->transform().setLocalScale(glm::vec3(1.0f));
}
