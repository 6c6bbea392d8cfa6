/*
 * Connects the settings buttons to the saved preferences and the services that act on them.
 * awake() binds the buttons, and start() shows the saved state without animation and without
 * touching the services. A sound, music or vibration press then flips its flag in the
 * GameManager's preference record, and the matching Update...View() moves the switch and informs
 * the service. Analytics and interface size keep their state in AnalyticsLog and UiManager
 * instead. Each press handler first asks AcceptsInput().
 */
#include "game/screens/settings_popup.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/analytics_log.h"
#include "game/core/game_manager.h"
#include "game/core/world_table.h"
#include "game/services/audio_manager.h"
#include "game/services/transition_manager.h"
#include "game/services/vibration_manager.h"

void SettingsPopup::describeFields(engine::ComponentFields<SettingsPopup>& f) {
    // Adds the fields of the popup base, which would otherwise not be described for this type.
    describePopupFields(f);
    f.field("toggleOnSprite", &SettingsPopup::toggleOnSprite)
        .field("toggleOffSprite", &SettingsPopup::toggleOffSprite)
        .field("soundSlider", &SettingsPopup::soundSlider)
        .field("musicSlider", &SettingsPopup::musicSlider)
        .field("hepticSlider", &SettingsPopup::hepticSlider)
        .field("analyticsSlider", &SettingsPopup::analyticsSlider)
        .field("soundImg", &SettingsPopup::soundImg)
        .field("musicImg", &SettingsPopup::musicImg)
        .field("hepticImg", &SettingsPopup::hepticImg)
        .field("analyticsImg", &SettingsPopup::analyticsImg)
        .field("soundButton", &SettingsPopup::soundButton)
        .field("musicButton", &SettingsPopup::musicButton)
        .field("hepticButton", &SettingsPopup::hepticButton)
        .field("analyticsButton", &SettingsPopup::analyticsButton)
        .field("closeButton", &SettingsPopup::closeButton)
        .field("mainMenuButton", &SettingsPopup::mainMenuButton)
        .field("uiScaleDownButton", &SettingsPopup::uiScaleDownButton)
        .field("uiScaleUpButton", &SettingsPopup::uiScaleUpButton)
        .field("uiScaleText", &SettingsPopup::uiScaleText);
}

void SettingsPopup::awake() {
    // The listeners hold a handle and not a raw this pointer, so a click that arrives after the
    // popup is gone finds null and does nothing.
    engine::Handle<SettingsPopup> self(this);
    // A button that was not assigned is skipped, so a layout may leave some of them out.
    auto bind = [&self](engine::Handle<engine::Button>& button, void (SettingsPopup::*handler)()) {
        if (engine::Button* b = button.get()) {
            b->onClick.addListener([self, handler] {
                if (SettingsPopup* s = self.get()) (s->*handler)();
            });
        }
    };
    bind(soundButton, &SettingsPopup::SoundButtonPressed);
    bind(musicButton, &SettingsPopup::MusicButtonPressed);
    bind(hepticButton, &SettingsPopup::HepticButtonPressed);
    bind(analyticsButton, &SettingsPopup::AnalyticsButtonPressed);
    bind(closeButton, &SettingsPopup::DisableView);
    bind(mainMenuButton, &SettingsPopup::MainmenuButtonPressed);
    bind(uiScaleDownButton, &SettingsPopup::UiScaleDownPressed);
    bind(uiScaleUpButton, &SettingsPopup::UiScaleUpPressed);
    SetCanvasGroup(false);
}

void SettingsPopup::start() {
    GameManager* gm = GameManager::GetInstance();
    // Without a GameManager the switches show the defaults of PreferenceData.
    const PreferenceData saved = gm ? gm->GetPreferenceData() : PreferenceData{};
    showSwitch(soundImg.get(), soundSlider.get(), saved.isSfxOn, false);
    showSwitch(musicImg.get(), musicSlider.get(), saved.isBgmOn, false);
    showSwitch(hepticImg.get(), hepticSlider.get(), saved.isVibrationOn, false);
    // The analytics state is read from AnalyticsLog, as it is not part of the preference record
    // used here.
    showSwitch(analyticsImg.get(), analyticsSlider.get(), AnalyticsLog::IsEnabled(), false);
    showUiScale();
}

void SettingsPopup::showUiScale() {
    // Rounded, not cut: 1.05 is held as a float slightly below 1.05, so a plain cast could show
    // 104% instead of 105%.
    if (engine::Text* t = uiScaleText.get()) t->text = std::to_string(static_cast<int>(std::lround(UiManager::UiScale() * 100.0f))) + "%";
}

void SettingsPopup::UiScaleDownPressed() {
    if (!AcceptsInput()) return;
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    // Asks for one step less, so 1.0 becomes a request for 0.95. The text is then read back from
    // UiManager, so it shows the size really in force and not the one requested.
    UiManager::SetUiScale(UiManager::UiScale() - kUiScaleStep);
    showUiScale();
}

void SettingsPopup::UiScaleUpPressed() {
    if (!AcceptsInput()) return;
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    UiManager::SetUiScale(UiManager::UiScale() + kUiScaleStep);
    showUiScale();
}

// Icon and knob are each optional. This changes the picture only; saving and applying the setting
// is up to the caller.
void SettingsPopup::showSwitch(engine::Image* icon, engine::Slider* knob, bool on, bool animate) {
    if (icon) (on ? toggleOnSprite : toggleOffSprite).ApplyTo(*icon);
    if (!knob) return;
    if (animate) {
        engine::tweenSliderValue(engine::TweenSystem::of(engine()), *knob, on ? 1.0f : 0.0f, 0.1f)
            .setEase(engine::Ease::InQuint)
            .setUnscaled();
    } else {
        // Sets the knob without raising the slider's change event, so showing the saved state does
        // not look like a player's action.
        knob->setValueWithoutNotify(on ? 1.0f : 0.0f);
    }
}

// Looks the manager up on first use and again whenever the handle is empty. May return null, so
// callers check.
AudioManager* SettingsPopup::GetAudioManager() {
    if (!audioManager) audioManager = AudioManager::GetInstance();
    return audioManager.get();
}

VibrationManager* SettingsPopup::GetVibrationManager() {
    if (!vibrationManager) vibrationManager = VibrationManager::GetInstance();
    return vibrationManager.get();
}

// Without a GameManager the press has no effect at all, so the switch cannot show a state that was
// not stored.
void SettingsPopup::SoundButtonPressed() {
    if (!AcceptsInput()) return;
    GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    // Works on a copy of the whole record and writes it back with one flag flipped, which keeps
    // the other preferences as they were.
    PreferenceData record = gm->GetPreferenceData();
    record.isSfxOn = !record.isSfxOn;
    gm->UpdatePreferenceData(record);
    UpdateSoundView(record.isSfxOn);
}

// The same steps as SoundButtonPressed(), for the music flag.
void SettingsPopup::MusicButtonPressed() {
    if (!AcceptsInput()) return;
    GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    PreferenceData record = gm->GetPreferenceData();
    record.isBgmOn = !record.isBgmOn;
    gm->UpdatePreferenceData(record);
    UpdateMusicView(record.isBgmOn);
}

// The same steps again, for the vibration flag. No click is played here, as the service's switch
// does it.
void SettingsPopup::HepticButtonPressed() {
    if (!AcceptsInput()) return;
    GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    PreferenceData record = gm->GetPreferenceData();
    record.isVibrationOn = !record.isVibrationOn;
    gm->UpdatePreferenceData(record);
    UpdateHepticView(record.isVibrationOn);
}

// Needs no GameManager, since the flag lives in AnalyticsLog. No service switch is called on this
// path, so the click is played here.
void SettingsPopup::AnalyticsButtonPressed() {
    if (!AcceptsInput()) return;
    const bool on = !AnalyticsLog::IsEnabled();
    AnalyticsLog::SetEnabled(on);
    showSwitch(analyticsImg.get(), analyticsSlider.get(), on, true);
    AudioManager::CallPlaySFX(Sound::ButtonClick);
}

// Moves the switch even when there is no AudioManager; the permission is then simply not passed
// on. The music and vibration versions work the same way.
void SettingsPopup::UpdateSoundView(bool flag) {
    showSwitch(soundImg.get(), soundSlider.get(), flag, true);
    if (AudioManager* audio = GetAudioManager()) audio->SetSFXPermission(flag);
}

void SettingsPopup::UpdateMusicView(bool flag) {
    showSwitch(musicImg.get(), musicSlider.get(), flag, true);
    if (AudioManager* audio = GetAudioManager()) audio->SetBGMPermission(flag);
}

void SettingsPopup::UpdateHepticView(bool flag) {
    showSwitch(hepticImg.get(), hepticSlider.get(), flag, true);
    if (VibrationManager* haptics = GetVibrationManager()) haptics->ToggleVibration(flag);
}

// Neither checks AcceptsInput() nor plays a click, so the handlers that call it do both first.
void SettingsPopup::close() { SetView(false, 0.2f, 0.3f, 1.0f, {}, false); }

void SettingsPopup::DisableView() {
    if (!AcceptsInput()) return;
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    close();
}

// The scene change comes last, after the sound is stopped, the radiation tokens are reset and the
// popup is closing. Without a TransitionManager those steps still happen, but the scene stays.
void SettingsPopup::MainmenuButtonPressed() {
    if (!AcceptsInput()) return;
    AudioManager::CallPlaySFX(Sound::ButtonClick);
    if (AudioManager* audio = GetAudioManager()) audio->StopPoisenedSfx();
    if (GameManager* gm = GameManager::GetInstance()) gm->ResetRadiationTokens();
    close();
    if (TransitionManager* transition = TransitionManager::GetInstance()) transition->ChangeLevel(worlds::kMainMenuScene);
}
