#pragma once
// World-space shapes and the exact tests between them: overlap, closest point
// and ray entry. Touching counts as overlapping everywhere, so a sphere query
// and the trigger step agree on the boundary.
#include <optional>

#include "engine/physics/physics_types.h"

namespace engine {

struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    glm::vec3 center{0.0f};                 // sphere, box
    glm::mat3 axes{1.0f};                   // box: columns are its unit axes
    glm::vec3 halfExtents{0.5f};            // box
    glm::vec3 segmentA{0.0f}, segmentB{0.0f};  // capsule core segment
    float radius = 0.5f;                    // sphere, capsule
};

// Places a local shape at a pose. Non-uniform scale stretches a box exactly;
// spheres and capsule radii take the largest relevant scale (never shrinking
// below what the object covers).
WorldShape makeWorldShape(const LocalShape& shape, const Pose& pose);
Aabb boundsOf(const WorldShape& shape);

// The point of the shape nearest to p; p itself when p is inside.
glm::vec3 closestPointOn(const WorldShape& shape, glm::vec3 p);
bool shapesOverlap(const WorldShape& a, const WorldShape& b);
bool sphereOverlaps(const WorldShape& shape, glm::vec3 center, float radius);

struct RayEntry {
    float distance = 0.0f;  // along the normalised direction
    glm::vec3 normal{0.0f};
};
// The ray's first entry into the shape within maxDistance. A ray that starts
// inside the shape does not hit it: a pointer ray from inside a volume means
// nothing to drag.
std::optional<RayEntry> rayEnter(const WorldShape& shape, glm::vec3 origin, glm::vec3 unitDirection,
                                 float maxDistance);

// Exposed for tests and for callers that need the distances themselves.
glm::vec3 closestPointOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p);
float segmentSegmentDistanceSq(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2);
float segmentBoxDistanceSq(glm::vec3 a, glm::vec3 b, const WorldShape& box);

// Where along two segments (0..1 on each) their closest points lie. A squared
// length at or below tolerance counts as a point, and so does a cross term
// below tolerance (relative) as parallel: then s is 0.
struct SegmentParameters {
    float s = 0.0f;  // on p1-q1
    float t = 0.0f;  // on p2-q2
};
SegmentParameters closestSegmentParameters(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2, float tolerance);

// The squared distance from segment a-b to the box and the parameter (0..1)
// of the segment point where it is reached. A segment running inside the box
// gives the middle of its inside part, the deepest point of a straight core.
struct SegmentBoxClosest {
    float distanceSq = 0.0f;
    float parameter = 0.0f;
};
SegmentBoxClosest segmentBoxClosest(glm::vec3 a, glm::vec3 b, const WorldShape& box);
bool boxesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace engine
