/*
 * Ties the authored name of each setting that the unit kinds have in common to its member. The
 * describeFields of a kind calls this for its own class and then adds the fields that only that
 * kind has.
 */
#pragma once
// The authored fields every unit kind shares, listed once for all of them.
#include "engine/authored_fields.h"
#include "engine/scene_render/render_field_names.h"

namespace enemy_fields {
// T must have all these members under these names, as BaseEnemy and the classes derived from it
// do; a missing one fails to compile.
template <class T> void describeUnitFields(engine::ComponentFields<T>& f) {
    f.field("stoppingDistance", &T::stoppingDistance)
        .field("_enemyData", &T::_enemyData)
        .field("healthBar", &T::healthBar)
        .field("blobShadow", &T::blobShadow)
        .field("model", &T::model)
        .field("controllerName", &T::controllerName)
        .field("explosionParticle", &T::explosionParticle)
        .field("isBossEnemy", &T::isBossEnemy)
        .field("shouldThrowPoison", &T::shouldThrowPoison)
        .field("_poisonBombCount", &T::_poisonBombCount)
        .field("healthBarHeight", &T::healthBarHeight)
        .field("icon", &T::icon)
        .field("hitNumber", &T::hitNumber)
        .field("bloodSplash", &T::bloodSplash)
        .field("innerObject", &T::innerObject)
        .field("spawnPoint", &T::spawnPoint)
        .field("poisonObject", &T::poisonObject)
        .field("poisonDropObject", &T::poisonDropObject)
        .field("poisonFallDuration", &T::poisonFallDuration);
}
}  // namespace enemy_fields
