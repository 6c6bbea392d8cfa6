/*
 * Connects a scene object to the capsule movement: it reads the position from the transform, runs
 * the move against the physics world and writes the resulting position back.
 */
#include "engine/physics/character_mover.h"

#include "engine/authored_fields.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/transform.h"

namespace engine {

void CharacterMover::describeFields(ComponentFields<CharacterMover>& fields) {
    using Self = CharacterMover;
    using S = CharacterShape;
    fields.field("radius", &Self::shape, &S::radius)
        .field("height", &Self::shape, &S::height)
        .field("stepHeight", &Self::shape, &S::stepHeight)
        .field("maxSlopeDegrees", &Self::shape, &S::maxSlopeDegrees)
        .field("skinWidth", &Self::shape, &S::skinWidth)
        .field("hasGroundPlane", &Self::shape, &S::hasGroundPlane)
        .field("groundHeight", &Self::shape, &S::groundHeight);
}

const CharacterMoveResult& CharacterMover::move(glm::vec3 displacement) {
    Transform& t = transform();
    PhysicsSystem* physics = engine().findSystem<PhysicsSystem>();
    if (physics == nullptr) {
        // Starting from a fresh result clears ground and wall findings left over from an earlier
        // move.
        last_ = CharacterMoveResult{};
        last_.position = t.position() + displacement;
    } else {
        last_ = motion_.move(physics->world(), t.position(), displacement, shape, gameObject().id());
    }
    t.setPosition(last_.position);
    // The reference points at the stored result, which the next move overwrites; copy it to
    // compare two moves.
    return last_;
}

}  // namespace engine
