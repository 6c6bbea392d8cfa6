#pragma once
// Moves its object (an enemy unit) along an authored path at a set speed,
// with a constant sideways offset that spreads a group over the path.
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/path.h"
#include "engine/path_component.h"

class WaypointFollower : public engine::ComponentOf<WaypointFollower> {
public:
    engine::Handle<engine::PathComponent> pathCreator;
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Stop;
    float speed = 5.0f;
    float distanceTravelled = 0.0f;
    glm::vec3 randomPositionInPath{0.0f};
    bool _isStopped = false;

    static void describeFields(engine::ComponentFields<WaypointFollower>& f) {
        f.field("pathCreator", &WaypointFollower::pathCreator)
            .field("endOfPathInstruction", &WaypointFollower::endOfPathInstruction)
            .field("speed", &WaypointFollower::speed);
    }
    void start() override;
    void update() override;
    void onDestroy() override;

    void WarpToStartPoint();
    // Sets the path and the speed; does not listen to the path's edits.
    void AssignPathCreator(engine::PathComponent* path, float waypointSpeed);
    void SetRandomPositionInPath(const glm::vec3& position) { randomPositionInPath = position; }
    void SetWayPointSpeed(float value) { speed = value; }
    void IsStopped(bool flag) { _isStopped = flag; }
    bool isWaypointActive() const { return !_isStopped; }
    // The path was edited: continue from the new path's point nearest to us.
    void OnPathChanged();

private:
    void PlaceAt(float distance);
    engine::Handle<engine::PathComponent> listenedPath;
    engine::Path::ListenerId listener = 0;
};
