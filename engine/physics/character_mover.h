#pragma once
// A kinematic character: walks its object among the static solids of the
// current physics world (see character_motion.h). Call move() with this
// step's displacement, usually from fixedUpdate; the object's position is
// set to where the capsule ends up. Trigger colliders on the object still
// report their contacts at the next physics step, so pads and pick-ups see
// a mover as they see any moving collider.
//
// Solids are seen as the physics world last placed them (every collider
// enabled since included): the level's walls and gates, not other movers.
#include "engine/component.h"
#include "engine/physics/character_motion.h"

namespace engine {

template <class T> class ComponentFields;

class CharacterMover : public ComponentOf<CharacterMover> {
public:
    CharacterShape shape;

    // Moves by `displacement` (world units) and returns how it went; without
    // a physics system the object moves freely.
    const CharacterMoveResult& move(glm::vec3 displacement);
    const CharacterMoveResult& lastMove() const { return last_; }
    bool isGrounded() const { return last_.grounded; }

    // Authored: "radius", "height", "stepHeight", "maxSlopeDegrees",
    // "skinWidth", "hasGroundPlane", "groundHeight".
    static void describeFields(ComponentFields<CharacterMover>& fields);

private:
    CharacterMotion motion_;
    CharacterMoveResult last_;
};

}  // namespace engine
