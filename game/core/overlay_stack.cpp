/*
 * Keeps the list of open overlays and drives the canvases, the game clock and the popup events
 * from it. Open pushes an entry and applies its hold; Close and Prune erase entries and share
 * afterRemoval, which settles the clock and, once the list is empty, shows the canvases and raises
 * the closing events. Queries such as Top and Count prune first, so even they can move the clock
 * and raise those events.
 */
#include "game/core/overlay_stack.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_links.h"
#include "game/core/game_time_scale.h"

namespace {

void setOverlayCanvasVisible(bool visible) {
    if (!engine::Engine::current()) return;
    if (OverlayCanvasLink* canvases = engine::findLink<OverlayCanvasLink>()) canvases->SetOverlayCanvasVisible(visible);
}

}  // namespace

void OverlayStack::watchSceneChanges() {
    engine::Engine* e = engine::Engine::current();
    // The engine's serial marks it as already subscribed, so repeated opens add one handler per
    // engine, and a new engine gets its own.
    if (!e || watchedEngine_ == e->serial()) return;
    watchedEngine_ = e->serial();
    e->scenes().sceneUnloading.add([](int) { Clear(); });
}

std::optional<float> OverlayStack::lowestHold() {
    std::optional<float> lowest;
    for (const Entry& e : entries_) {
        if (e.hold && (!lowest || *e.hold < *lowest)) lowest = e.hold;
    }
    return lowest;
}

bool OverlayStack::Open(IOverlayUI& item, const OverlayOptions& options) {
    // Dead entries go first, so their closing events, if any, come before this overlay's opening
    // ones.
    Prune();
    if (IsOpen(item)) return false;
    engine::Handle<IOverlayUI> handle(&item);
    if (!handle) return false;
    watchSceneChanges();
    setOverlayCanvasVisible(false);
    entries_.push_back(Entry{handle, options.holdsClockAt});
    if (options.holdsClockAt) {
        // The entry is already pushed, so a hold exists. The tween runs only if this overlay sets
        // the lowest hold: opening 0.1 over a held 0 gives clock 0, set at once.
        const float clock = *lowestHold();
        if (clock == *options.holdsClockAt && options.clockTweenSeconds > 0.0f) {
            GameTimeScale::TweenTo(clock, options.clockTweenSeconds);
        } else {
            GameTimeScale::Set(clock);
        }
    }
    OnPopupEnabled.raise();
    return true;
}

bool OverlayStack::Close(IOverlayUI& item, float releaseSeconds) {
    const std::size_t before = entries_.size();
    bool found = false;
    // Destroyed overlays are swept out in the same pass; if only those were removed, the release
    // is immediate and the result false.
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.item.get() == &item) return found = true;
        return !e.item;
    });
    if (entries_.size() != before) afterRemoval(entries_.empty(), found ? releaseSeconds : 0.0f);
    return found;
}

// The clock is settled and the canvases are shown before the events, so handlers find both already
// updated. With holds 0 and 0.1 open, removing the 0 moves the clock to 0.1 at once;
// releaseSeconds matters only when no hold is left.
void OverlayStack::afterRemoval(bool wasLast, float releaseSeconds) {
    if (const std::optional<float> hold = lowestHold()) {
        GameTimeScale::Set(*hold);
    } else {
        GameTimeScale::TweenTo(1.0f, releaseSeconds);
    }
    if (!wasLast) return;
    setOverlayCanvasVisible(true);
    OnOverlayUiStactEmpty.raise();
    OnPopuDisabled.raise();
}

void OverlayStack::Prune() {
    const std::size_t before = entries_.size();
    std::erase_if(entries_, [](const Entry& e) { return !e.item; });
    if (entries_.size() != before) afterRemoval(entries_.empty(), 0.0f);
}

void OverlayStack::Clear() {
    // Read before the entries go, since afterwards no hold could be found; without one the clock
    // is not touched.
    const bool held = lowestHold().has_value();
    entries_.clear();
    if (held) GameTimeScale::Set(1.0f);
}

bool OverlayStack::IsOpen(const IOverlayUI& item) {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.item.get() == &item; });
}

bool OverlayStack::IsOverlayUiActive() {
    Prune();
    return !entries_.empty();
}

IOverlayUI* OverlayStack::Top() {
    Prune();
    return entries_.empty() ? nullptr : entries_.back().item.get();
}

std::size_t OverlayStack::Count() {
    Prune();
    return entries_.size();
}

std::vector<std::string> OverlayStack::Names() {
    Prune();
    std::vector<std::string> names;
    for (const Entry& e : entries_) {
        const auto* component = dynamic_cast<const engine::Component*>(e.item.get());
        // An overlay that is not an engine component gets an empty name, so positions still match
        // the stack.
        names.push_back(component ? component->gameObject().name() : std::string());
    }
    return names;
}

bool OverlayStack::BackPressed() {
    IOverlayUI* top = Top();
    return top && top->OnBackRequested();
}
