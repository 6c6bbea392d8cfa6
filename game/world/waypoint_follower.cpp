/*
 * Moves an object along a path by adding speed times frame time to a travelled distance and
 * placing the object at that distance, with the path's rotation there. Editing the path recomputes
 * the distance from the object's present position.
 */
#include "game/world/waypoint_follower.h"

#include "engine/engine.h"

void WaypointFollower::start() {
    engine::PathComponent* path = pathCreator.get();
    if (!path) return;
    // Remembered apart from pathCreator, which AssignPathCreator may replace, so that onDestroy
    // removes the listener from the path that holds it.
    listenedPath = path;
    listener = path->addEditedListener(*this, [this] { OnPathChanged(); });
}

void WaypointFollower::onDestroy() {
    if (engine::PathComponent* path = listenedPath.get()) path->removeEditedListener(listener);
}

void WaypointFollower::PlaceAt(float distance) {
    const engine::PathComponent* path = pathCreator.get();
    if (!path) return;
    const engine::Path& curve = path->path();
    // The offset is added unrotated, so it doesn't turn with the curve.
    transform().setPosition(curve.pointAtDistance(distance, endOfPathInstruction) + randomPositionInPath);
    transform().setRotation(curve.rotationAtDistance(distance, endOfPathInstruction));
}

void WaypointFollower::update() {
    if (_isStopped || !pathCreator) return;
    distanceTravelled += speed * engine().time().deltaTime();
    PlaceAt(distanceTravelled);
}

void WaypointFollower::WarpToStartPoint() {
    distanceTravelled = 0.0f;
    PlaceAt(0.0f);
}

void WaypointFollower::AssignPathCreator(engine::PathComponent* path, float waypointSpeed) {
    pathCreator = path;
    speed = waypointSpeed;
}

void WaypointFollower::OnPathChanged() {
    if (const engine::PathComponent* path = pathCreator.get())
        distanceTravelled = path->path().closestDistanceAlongPath(transform().position());
}
