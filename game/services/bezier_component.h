#pragma once
// The curve mover of thrown things (grenades, poison bombs and drops): flies
// an object along a quadratic curve from a start to an end point, high in the
// middle, facing its landing point. A plain object made per throw; the
// routine it returns runs on one of the caller's components:
//
//   startRoutine(BezierComponent{}.Attack(from, to, 10, *grenade, 4, 7, 10, 2, false, {}));
//
// The flight lasts _duration / bulletSpeed seconds of game time. While it
// flies, a physics body on the object is held kinematic (no gravity builds up
// under the curve; its earlier setting comes back on arrival).
//
// The flight ends early, without its callback, when the object dies or goes
// inactive on the way (it was given back to its pool, e.g. on a hit): a
// pooled copy handed out again must never be moved by an old flight.
#include <functional>

#include <glm/glm.hpp>

#include "engine/callback.h"
#include "engine/game_object.h"
#include "engine/handle.h"
#include "engine/random.h"
#include "engine/routine.h"

class BezierComponent {
public:
    // The object being flown, set when Attack is called.
    engine::ObjectHandle RockBulletTransform;

    // Arrival: the object is put exactly on endPoint, then
    // fallCompleteCallback(true) runs (if given), then, with shouldReset, the
    // object goes back to the scene's pool (ObjectPool;
    // hidden when there is none). The curve's control point takes
    // one draw from the gameplay random stream, when the routine starts.
    engine::Routine Attack(glm::vec3 startPoint, glm::vec3 endPoint, int bulletSpeed, engine::GameObject& tempBullet,
                           int controlPointSubdivision, int yPosMin, int yPosMax, int _duration, bool shouldReset,
                           engine::Callback<void(bool)> fallCompleteCallback = {});

    // (1 - t)^2 start + 2 (1 - t) t control + t^2 end.
    static glm::vec3 GetPointOnBezierCurve(glm::vec3 startPoint, glm::vec3 controlPoint, glm::vec3 endPoint, float t);

    // x halfway; y the squared start-end distance / 10 clamped to
    // [yPosMin, yPosMax] (a height, not an offset); z a subdivision of the
    // way from the start plus an offset of -1 or 0 drawn from `random`.
    static glm::vec3 ControlPoint(glm::vec3 startPoint, glm::vec3 endPoint, int controlPointSubdivision, int yPosMin,
                                  int yPosMax, engine::Random& random);
};
