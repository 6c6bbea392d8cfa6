#pragma once
// A component that shows interface pieces anchored in the world (a waypoint
// marker, a health bar). While enabled it is listed with the WorldUiSystem,
// which advances it every frame and asks it for its items when a frame is
// drawn. Derive through ComponentOf<Self, WorldUiSource>.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/render/render_frame.h"

namespace engine {

class WorldUiSource : public Component {
public:
    WorldUiSource() = default;
    WorldUiSource(const WorldUiSource& other) : Component(other) {}

    // Once per frame after the late updates (scaled and unscaled seconds).
    virtual void advance(float /*dt*/, float /*unscaledDt*/) {}
    // Appends what it shows now (nothing when hidden).
    virtual void appendWorldUi(std::vector<WorldUiItem>& out) const = 0;

    void onEnable() override;
    void onDisable() override;

private:
    template <class> friend class EnabledComponents;
    std::int32_t registrySlot_ = -1;
};

}  // namespace engine
