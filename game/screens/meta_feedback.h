#pragma once
// What every press on a meta-game screen does besides its rule: the click
// sound, the refusal toast, the haptic pulse, and whether a main-menu
// tutorial is running (it narrows what the screens accept).
#include "game/core/enums.h"
#include "game/core/meta/purchase.h"

namespace meta_feedback {

void Sfx(Sound sound);
void Click();
void HapticMedium();
void HapticLight();
// The toast for a refusal; nothing for Done or Ignored.
void ShowRefusal(PurchaseResult result);
bool TutorialRunning();

}  // namespace meta_feedback
