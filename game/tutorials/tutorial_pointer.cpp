/*
 * Keeps this object and a cut-out hole placed over a target UI element. Follow runs on enable, on
 * each late update and after a Retarget while active, and it looks the target up afresh each time,
 * so an element that moves, appears or is hidden is picked up without being announced.
 */
#include "game/tutorials/tutorial_pointer.h"

#include <utility>

#include "engine/game_object.h"

void TutorialPointer::describeFields(engine::ComponentFields<TutorialPointer>& f) {
    f.field("target", &TutorialPointer::target)
        .field("targetPath", &TutorialPointer::targetPath)
        .field("offset", &TutorialPointer::offset)
        .field("hole", &TutorialPointer::hole)
        .field("dim", &TutorialPointer::dim)
        .field("ring", &TutorialPointer::ring)
        .field("holePadding", &TutorialPointer::holePadding);
}

engine::GameObject* TutorialPointer::Target() const {
    engine::GameObject* root = target.get();
    if (root == nullptr) return nullptr;
    engine::GameObject* found = targetPath.empty() ? root : root->find(targetPath);
    if (found == nullptr || !found->activeInHierarchy()) return nullptr;
    return found;
}

// While inactive only the new values are stored; onEnable places the pointer later.
void TutorialPointer::Retarget(engine::ObjectHandle newTarget, std::string path) {
    target = newTarget;
    targetPath = std::move(path);
    if (isActiveAndEnabled()) Follow();
}

void TutorialPointer::onEnable() { Follow(); }
void TutorialPointer::lateUpdate() { Follow(); }

void TutorialPointer::Follow() {
    engine::GameObject* goal = Target();
    const engine::RectTransform* goalRect = goal ? goal->getComponent<engine::RectTransform>() : nullptr;
    // Without a usable target the dim stops catching raycasts, so it cannot block the screen with
    // nothing to point at.
    if (engine::Image* d = dim.get()) d->raycastTarget = goalRect != nullptr;
    if (goalRect == nullptr) return;
    const engine::UiRect area = goalRect->canvasRect();
    if (auto* own = gameObject().getComponent<engine::RectTransform>()) {
        own->setCanvasPosition({area.center().x + offset.x, area.max().y + offset.y});
    }
    if (engine::RectTransform* h = hole.get()) {
        h->setCanvasPosition(area.center());
        // Padding is added on both sides: an 80 by 40 target with holePadding 10 gives a 100 by 60
        // hole.
        h->sizeDelta = area.size + glm::vec2(holePadding * 2.0f);
    }
}
