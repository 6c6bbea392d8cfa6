/*
 * Passes the sound, haptic pulse and refusal toast of a press on to the game's services, and asks
 * the tutorial link whether a menu tutorial is running.
 */
#include "game/screens/meta_feedback.h"

#include <string>

#include "engine/scene_links.h"
#include "game/core/links/tutorial_link.h"
#include "game/services/audio_manager.h"
#include "game/services/toast_message_manager.h"
#include "game/services/vibration_manager.h"

namespace meta_feedback {

void Sfx(Sound sound) { AudioManager::CallPlaySFX(sound); }
void Click() { Sfx(Sound::ButtonClick); }

void HapticMedium() {
    if (VibrationManager* v = VibrationManager::GetInstance()) v->PlayHapticMedium();
}
void HapticLight() {
    if (VibrationManager* v = VibrationManager::GetInstance()) v->PlayHapticLight();
}

void ShowRefusal(PurchaseResult result) {
    // An empty text means the result has nothing to tell the player, so no toast is shown.
    const std::string_view text = ToastText(result);
    if (!text.empty()) ToastMessageManager::Show(std::string(text), kRefusalToastSeconds);
}

bool TutorialRunning() {
    // No link found counts as no tutorial running.
    const MainMenuTutorialLink* tutorial = engine::findLink<MainMenuTutorialLink>();
    return tutorial != nullptr && tutorial->IsMainMenuTutorialRunning();
}

}  // namespace meta_feedback
