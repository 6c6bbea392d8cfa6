#pragma once
// Random set-up for the physics benchmarks' scenes: spots on a square of
// ground around the origin, poses turned about the vertical, and a fresh
// object id for each thing placed. Every value comes from one seeded engine
// in the order asked for, so a seed always builds the same scene.
#include <cstdint>
#include <random>

#include "engine/object_id.h"
#include "engine/physics/physics_types.h"

namespace bench_support {

class GroundScatter {
public:
    GroundScatter(std::uint32_t seed, float halfWidth) : rng_(seed), across_(-halfWidth, halfWidth) {}

    float unit() { return unit_(rng_); }  // 0..1
    float angle() { return unit() * 6.28f; }
    // A point on the ground (y = 0); x is drawn before z.
    glm::vec3 spot() { return {across_(rng_), 0.0f, across_(rng_)}; }
    // At a spot, turned at random about the vertical.
    engine::Pose standing() {
        engine::Pose pose;
        pose.position = spot();
        pose.rotation = glm::angleAxis(angle(), glm::vec3(0, 1, 0));
        return pose;
    }
    engine::ObjectId nextObject() { return engine::ObjectId{nextObject_++, 1}; }

private:
    std::mt19937 rng_;
    std::uniform_real_distribution<float> across_;
    std::uniform_real_distribution<float> unit_{0.0f, 1.0f};
    std::uint32_t nextObject_ = 1;
};

}  // namespace bench_support
