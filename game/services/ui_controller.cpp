/*
 * Registers the controller first, so OnStart can already find it through UiManager.
 */
#include "game/services/ui_controller.h"

#include "game/services/ui_manager.h"

void UiController::start() {
    if (UiManager* manager = UiManager::GetInstance()) manager->AttachUIController(*this);
    OnStart();
}
