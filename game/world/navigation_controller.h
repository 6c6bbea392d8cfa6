#pragma once
// The guide arrow: sits on the hero and turns, smoothly, towards the next
// goal the world controller gives it.
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "game/core/links/world_part_links.h"

class NavigationController : public engine::ComponentOf<NavigationController>, public NavigationControllerLink {
public:
    float rotationSpeed = 20.0f;
    engine::ObjectHandle player;  // the hero, taken from the world controller
    glm::vec3 currentTargetPos{0.0f};

    // The hero, handed over at run time.
    void visitHandles(engine::HandleVisitor& v) override { player.accept(v); }
    static void describeFields(engine::ComponentFields<NavigationController>& f) {
        f.field("rotationSpeed", &NavigationController::rotationSpeed);
    }
    void update() override;

    void SetNavigation(const glm::vec3& targetPos);
    void SetNavigationView(bool flag);

    void SetTarget(const glm::vec3& position) override { SetNavigation(position); }
    void SetVisible(bool visible) override { SetNavigationView(visible); }
};
