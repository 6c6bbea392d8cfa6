/*
 * Implements the component bases' stop source, made on demand and dropped on cancel, and the UI
 * helpers that run as coroutines so their work can continue in a later frame.
 */
#include "game/services/common_behaviour.h"

#include <vector>

#include "engine/engine.h"

namespace Ostrel {

void CommonBehaviour::SetActive(bool active) { gameObject().setActive(active); }

std::stop_source& CommonBehaviour::initCancellationTokenSource() {
    if (!_initCancellationTokenSource) _initCancellationTokenSource.emplace();
    return *_initCancellationTokenSource;
}

void CommonBehaviour::CancelPreviousInitOperation() {
    // Stop is requested before the source goes: tokens already handed out share its state and
    // still report the stop afterwards.
    if (_initCancellationTokenSource) _initCancellationTokenSource->request_stop();
    _initCancellationTokenSource.reset();
}

void CommonUIBehaviour::RebuildAllRects() {
    if (gameObject().activeInHierarchy()) startRoutine(RebuildUI());
}

void CommonUIBehaviour::ResetCanvas() {
    gameObject().setActive(false);
    // The handle is a parameter, not a capture, because the coroutine keeps its parameters while
    // the temporary lambda is gone by the time it resumes.
    runTask([](engine::ObjectHandle self) -> engine::Routine {
        co_await engine::DelayMs{1};
        if (engine::GameObject* o = self.get()) o->setActive(true);
    }(gameObject().handle()));
}

engine::Routine CommonUIBehaviour::RebuildUI() {
    co_await engine::EndOfFrame{};
    std::vector<ILayoutGroup*> found;
    gameObject().getComponentsInChildren<ILayoutGroup>(found, false);
    // Kept as handles: a group may be destroyed before the second pass.
    std::vector<engine::Handle<ILayoutGroup>> groups(found.begin(), found.end());
    for (auto& g : groups) {
        if (ILayoutGroup* group = g.get()) group->RebuildLayoutImmediate();
    }
    co_await engine::EndOfFrame{};
    for (auto& g : groups) {
        if (ILayoutGroup* group = g.get()) group->RebuildLayoutImmediate();
    }
}

}  // namespace Ostrel
