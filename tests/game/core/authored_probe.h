/*
 * Gives the scene, template and value tests a component whose contents they can compare with what
 * a file says. The registration ties the type name to the class, the field descriptions tie JSON
 * names to members, and awake copies what two of the references lead to at that moment, so a test
 * can tell later whether they were set in time. A new field needs a member and a description, and
 * a handle must be visited as well.
 */
#pragma once
// A component with a field of every authored kind, registered as "Probe" for
// the scene-file tests; its awake notes what its references showed then.
#include <string>
#include <vector>

#include "engine/authored_fields.h"
#include "engine/path_component.h"
#include "game/composition/component_types.h"
#include "game/core/authored/authored_types.h"

class Probe : public engine::ComponentOf<Probe> {
public:
    bool flag = false;
    std::int32_t count = 0;
    float speed = 0.0f;
    std::string label;
    WEAPON_RANK rank = WEAPON_RANK::COMMON;
    std::vector<WEAPON_RANK> ranks;
    glm::vec2 size{0.0f};
    glm::vec4 extra{0.0f};
    // glm takes w first, so this is the identity rotation.
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 tint{0.0f};
    std::vector<glm::vec3> points;
    engine::ObjectHandle other;
    engine::Handle<engine::PathComponent> path;
    engine::Handle<Probe> peer;
    std::vector<engine::Handle<Probe>> peers;
    engine::TemplateRef spawn;
    engine::AssetRef<EnemyData> enemy;
    engine::ClipName clip;

    // What awake saw.
    bool awoke = false;
    std::string peerLabelInAwake;
    std::size_t pathPointsInAwake = 0;

    void awake() override {
        awoke = true;
        // An unset reference leaves the default in place, so an empty label or a count of 0 can
        // mean that nothing was connected yet.
        if (peer) peerLabelInAwake = peer->label;
        if (path) pathPointsInAwake = path->localPoints().size();
    }
    void visitHandles(engine::HandleVisitor& v) override {
        engine::visitAll(v, other, path, peer);
        engine::visitAll(v, peers);
    }

    static void describeFields(engine::ComponentFields<Probe>& f) {
        f.field("flag", &Probe::flag).field("count", &Probe::count).field("speed", &Probe::speed)
            .field("label", &Probe::label).field("rank", &Probe::rank).field("ranks", &Probe::ranks)
            .field("size", &Probe::size).field("extra", &Probe::extra).field("turn", &Probe::turn)
            .colour("tint", &Probe::tint).field("points", &Probe::points).field("other", &Probe::other)
            .field("path", &Probe::path).field("peer", &Probe::peer).field("peers", &Probe::peers)
            .field("spawn", &Probe::spawn).field("enemy", &Probe::enemy).field("clip", &Probe::clip);
    }
};

inline void registerProbe() {
    // Runs before each fixture test and for each value read, so both registrations have to accept
    // being repeated.
    registerGameComponentTypes();
    engine::componentRegistry().add<Probe>("Probe");
}
