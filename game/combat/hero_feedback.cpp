/*
 * Passes the fight's sounds, pulses and shakes on to the audio, vibration and camera services,
 * keeping no service pointer between calls, so a service that appears or goes later is noticed at
 * the next call.
 */
#include "game/combat/hero_feedback.h"

#include "game/core/links/hero_links.h"
#include "game/services/audio_manager.h"
#include "game/services/vibration_manager.h"

namespace hero_feedback {
void Sfx(Sound sound) { AudioManager::CallPlaySFX(sound); }
void ShootSfx(Sound sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayShootSFX(sound);
}
void CollectSfx(Sound sound) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayCollectionSfx(sound);
}
// Switching on names the sound to play, while switching off takes none, since the audio service
// stops its poison sound itself.
void PoisonedSfx(bool on) {
    AudioManager* audio = AudioManager::GetInstance();
    if (!audio) return;
    if (on) audio->PlayPoisonedSfx(Sound::ToxicDamage);
    else audio->StopPoisenedSfx();
}
void HapticLight() {
    if (VibrationManager* v = VibrationManager::GetInstance()) v->PlayHapticLight();
}
void HapticMedium() {
    if (VibrationManager* v = VibrationManager::GetInstance()) v->PlayHapticMedium();
}
void CameraShake(float duration, float strength, int vibrato, float randomness) {
    if (FollowCameraLink* camera = engine::findLink<FollowCameraLink>()) camera->Shake(duration, strength, vibrato, randomness);
}
}  // namespace hero_feedback
