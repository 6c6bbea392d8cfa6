#pragma once
// The settings popup: music, sound effects, vibration and analytics
// switches, the interface size and the way back to the main menu. A switch is saved first (preference.dat), then
// shown (icon at once, knob over 0.1 s of real time, so it moves while the
// world is paused) and applied to the sound or vibration service, whose
// switch plays the click. Its buttons answer only while it is fully open.
#include "engine/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/services/popup_base.h"
#include "game/services/ui_manager.h"

class AudioManager;
class VibrationManager;

class SettingsPopup : public engine::ComponentOf<SettingsPopup, PopupBase> {
public:
    UiSprite toggleOnSprite, toggleOffSprite;
    engine::Handle<engine::Slider> soundSlider, musicSlider, hepticSlider, analyticsSlider;
    engine::Handle<engine::Image> soundImg, musicImg, hepticImg, analyticsImg;
    engine::Handle<engine::Button> soundButton, musicButton, hepticButton, analyticsButton, closeButton, mainMenuButton;
    // The interface size: smaller, larger, and the size shown ("100%").
    engine::Handle<engine::Button> uiScaleDownButton, uiScaleUpButton;
    engine::Handle<engine::Text> uiScaleText;
    static constexpr float kUiScaleStep = 0.05f;
    engine::Handle<AudioManager> audioManager;
    engine::Handle<VibrationManager> vibrationManager;

    static void describeFields(engine::ComponentFields<SettingsPopup>& f);
    void awake() override;
    void start() override;
    void OnPopupEnabled() override {}
    void OnPopupDisabled() override {}

    void SoundButtonPressed();
    void MusicButtonPressed();
    void HepticButtonPressed();
    // The events file in the data folder (AnalyticsLog): on or off at once.
    void AnalyticsButtonPressed();
    void DisableView();
    void MainmenuButtonPressed();
    void UiScaleDownPressed();
    void UiScaleUpPressed();

    void UpdateSoundView(bool flag);
    void UpdateMusicView(bool flag);
    void UpdateHepticView(bool flag);
    AudioManager* GetAudioManager();
    VibrationManager* GetVibrationManager();

private:
    void showSwitch(engine::Image* icon, engine::Slider* knob, bool on, bool animate);
    void close();
    void showUiScale();
};
