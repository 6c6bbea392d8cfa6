#include "game/world/toxic_area.h"

#include <glm/geometric.hpp>

#include "engine/transform.h"
#include "game/world/area.h"
#include "game/world/building.h"

namespace {
// Closer than this to the border plane counts as on it (float noise of a
// hero standing exactly on the line).
constexpr float kBorderTolerance = 1e-4f;
}  // namespace

float ToxicArea::SignedDistance(const glm::vec3& point) const {
    return glm::dot(point - transform().position(), transform().forward());
}

ToxicBorderSide ToxicArea::SideOf(const glm::vec3& point) const {
    const float d = SignedDistance(point);
    if (d > kBorderTolerance) return ToxicBorderSide::Inside;
    if (d < -kBorderTolerance) return ToxicBorderSide::Outside;
    return ToxicBorderSide::OnBorder;
}

bool ToxicArea::IsToxicAt(const glm::vec3& point) const {
    const Area* area = parentArea.get();
    return area && area->IsAreaToxic() && SideOf(point) == ToxicBorderSide::Inside;
}
