#pragma once
// Sounds, haptic pulses and camera shakes of the hero's fight, each skipped
// when its service is absent (headless tests of a bare scene).
#include "game/core/enums.h"

namespace hero_feedback {
void Sfx(Sound sound);
void ShootSfx(Sound sound);
void CollectSfx(Sound sound);
void PoisonedSfx(bool on);
void HapticLight();
void HapticMedium();
void CameraShake(float duration, float strength, int vibrato, float randomness);
}  // namespace hero_feedback
