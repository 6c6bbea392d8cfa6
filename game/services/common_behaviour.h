#pragma once
// Component bases of the utility library: a per-component cache of looked-up
// components, a cancellation source for an asynchronous initialisation, and
// the UI variant with layout rebuilding.
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <typeinfo>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/ui/rect_transform.h"
#include "game/services/type_name.h"

namespace Ostrel {

// Derive through engine::ComponentOf<Self, CommonBehaviour>.
class CommonBehaviour : public engine::Component {
public:
    CommonBehaviour() = default;
    // A copy starts with an empty cache (the original's entries name the
    // original's components) and no cancellation source.
    CommonBehaviour(const CommonBehaviour& other) : engine::Component(other) {}

    // The first T on the own object or below it, remembered until that
    // component is destroyed; a failed search is not remembered.
    template <class T> T* GetCachedComponentInChildren(bool includeInactive = true) {
        // Keyed by the full type name: two types that share a short name in
        // different namespaces must not hand each other's components out.
        const std::string key = FullTypeName(typeid(T));
        auto it = _cachedComponents.find(key);
        if (it != _cachedComponents.end()) {
            if (T* cached = dynamic_cast<T*>(it->second.get())) return cached;
        }
        T* found = gameObject().template getComponentInChildren<T>(includeInactive);
        if (found) {
            const auto* asComponent = dynamic_cast<const engine::Component*>(found);
            _cachedComponents[key] = engine::ComponentRef(asComponent);
        }
        return found;
    }
    // The type's name without its namespaces.
    template <class T> static std::string GetCachedTypeName() { return ShortTypeName(FullTypeName(typeid(T))); }
    std::size_t cachedComponentCount() const { return _cachedComponents.size(); }

    // Shows or hides the own object.
    virtual void SetActive(bool active);

    // Created on first use; a subclass's asynchronous set-up watches its token.
    std::stop_source& initCancellationTokenSource();
    // Signals and releases the source; the field is empty afterwards.
    void CancelPreviousInitOperation();
    // True exactly when no source exists (also before one was ever made).
    bool IsOperationCanceled() const { return !_initCancellationTokenSource.has_value(); }

    // Subclasses that override it call this one too.
    void onDestroy() override { CancelPreviousInitOperation(); }

private:
    std::map<std::string, engine::ComponentRef> _cachedComponents;
    std::optional<std::stop_source> _initCancellationTokenSource;
};

// A UI layout group (row, column or grid) that can lay its rectangle out at
// once. The UI layer implements it; with none present a rebuild does nothing.
class ILayoutGroup {
public:
    virtual ~ILayoutGroup() = default;
    virtual void RebuildLayoutImmediate() = 0;
};

class CommonUIBehaviour : public CommonBehaviour {
public:
    CommonUIBehaviour() = default;
    CommonUIBehaviour(const CommonUIBehaviour& other) = default;

    // The object's UI rectangle (its own, else the first below it, inactive
    // ones included), looked up once and kept while it lives.
    engine::RectTransform* RectTransform() { return GetCachedComponentInChildren<engine::RectTransform>(true); }

    // Starts RebuildUI when the own object is active and returns at once.
    void RebuildAllRects();
    // Hides the own object and shows it again 1 ms of real time later (a
    // task: it survives the hiding it does itself).
    void ResetCanvas();
    // At the end of this frame and again at the end of the next one, forces
    // every layout group on the own object and its active children to lay out.
    engine::Routine RebuildUI();
};

}  // namespace Ostrel
