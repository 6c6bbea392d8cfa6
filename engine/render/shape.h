#pragma once
// The primitive shapes the renderer can draw. A composite model (a turret, a
// truck) is several mesh items sharing one parent matrix, not a shape of its own.
#include <cstdint>

namespace engine {

// Every shape is centred on its origin and fills a unit box (-0.5..0.5) except
// the capsule (0.5 across, 1 tall), the plane (10 x 10 units on XZ, like a
// ground tile) and the quad (1 x 1 on XY, its normal towards -Z, i.e. facing a
// camera that looks along +Z). Cylinder, capsule and cone stand along +Y.
enum class Shape : std::int32_t { Cube = 0, Sphere = 1, Cylinder = 2, Capsule = 3, Cone = 4, Plane = 5, Quad = 6 };

inline constexpr int kShapeCount = 7;

}  // namespace engine
