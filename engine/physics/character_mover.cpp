#include "engine/physics/character_mover.h"

#include "engine/authored_fields.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/physics_system.h"
#include "engine/transform.h"

namespace engine {

void CharacterMover::describeFields(ComponentFields<CharacterMover>& fields) {
    using Self = CharacterMover;
    const CharacterShape initial;
    fields.property<float>("radius", [](Self& m, float v) { m.shape.radius = v; }, initial.radius)
        .property<float>("height", [](Self& m, float v) { m.shape.height = v; }, initial.height)
        .property<float>("stepHeight", [](Self& m, float v) { m.shape.stepHeight = v; }, initial.stepHeight)
        .property<float>("maxSlopeDegrees", [](Self& m, float v) { m.shape.maxSlopeDegrees = v; },
                         initial.maxSlopeDegrees)
        .property<float>("skinWidth", [](Self& m, float v) { m.shape.skinWidth = v; }, initial.skinWidth)
        .property<bool>("hasGroundPlane", [](Self& m, bool v) { m.shape.hasGroundPlane = v; }, initial.hasGroundPlane)
        .property<float>("groundHeight", [](Self& m, float v) { m.shape.groundHeight = v; }, initial.groundHeight);
}

const CharacterMoveResult& CharacterMover::move(glm::vec3 displacement) {
    Transform& t = transform();
    PhysicsSystem* physics = engine().findSystem<PhysicsSystem>();
    if (physics == nullptr) {
        last_ = CharacterMoveResult{};
        last_.position = t.position() + displacement;
    } else {
        last_ = motion_.move(physics->world(), t.position(), displacement, shape, gameObject().id());
    }
    t.setPosition(last_.position);
    return last_;
}

}  // namespace engine
