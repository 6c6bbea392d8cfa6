/*
 * Runs one pickup from its enabling to its expiry or collection. canCollect lets the hero receive
 * it once, while isCollected stops the expiry clock that onEnable starts and update checks. A
 * touch and the area-open sweep both lead to the player's DropItemCollect, and canCollect is
 * cleared before that call so that only one of them gets there.
 */
#include "game/combat/item.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_render/camera_component.h"
#include "game/combat/combat_pool.h"
#include "game/core/damageable.h"
#include "game/world/area_controller.h"
#include "game/world/world_controller.h"

void Item::SetTrigger(bool on) {
    if (engine::Collider* c = collectionTrigger.get()) c->setEnabled(on);
}

void Item::onEnable() {
    transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // For a placed item isCollected starts out true, which only switches off the expiry in update;
    // canCollect still lets it be picked up.
    isCollected = lyingFromStart;
    canCollect = true;
    spawnStartTime = engine().time().time();
    if (lyingFromStart) SetTrigger(true);
    AreaController::OnRadiationTokenRemains.add(this, &Item::OnRadiationTokenRemains);
}

void Item::onDisable() {
    AreaController::OnRadiationTokenRemains.remove(this, &Item::OnRadiationTokenRemains);
    SetTrigger(false);
    isCollected = false;
    canCollect = true;
}

void Item::update() {
    // Faces the camera; a field of dropped tokens turns only when the
    // camera did (setting a rotation marks the model's poses stale).
    if (engine::GameObject* model = itemModel.get())
        if (engine::CameraComponent* cam = MainCamera()) {
            const glm::quat facing = cam->transform().rotation();
            // A quaternion and its negative are the same rotation, so the absolute value of the
            // dot product is compared.
            if (std::abs(glm::dot(model->transform().rotation(), facing)) < kFacingDot)
                model->transform().setRotation(facing);
        }
    if (!isCollected && engine().time().time() - spawnStartTime > kLifeSeconds) {
        isCollected = true;
        combat_pool::Return(&gameObject());
    }
}

engine::CameraComponent* Item::MainCamera() {
    engine::CameraComponent* cam = camera_.get();
    // The kept camera is checked again each time, as its role or active state may have changed.
    if (!cam || cam->role != engine::CameraRole::Main || !cam->isActiveAndEnabled()) {
        cam = engine::CameraComponent::main();
        camera_ = cam;
    }
    return cam;
}

void Item::onTriggerEnter(engine::Collider& other) {
    if (!canCollect) return;
    IPlayer* player = other.gameObject().getComponentInParent<IPlayer>();
    if (!player) return;
    canCollect = false;
    player->DropItemCollect(*this, perItemValue);
    isCollected = true;
}

void Item::OnRadiationTokenRemains() {
    SetTrigger(false);
    spawnStartTime = engine().time().time();
    // From here the expiry applies to placed items too, counted anew from this moment.
    isCollected = false;
    if (!gameObject().activeInHierarchy() || !canCollect) return;
    WorldController* world = WorldController::GetInstance();
    engine::GameObject* hero = world ? world->player.get() : nullptr;
    IPlayer* player = hero ? hero->getComponent<IPlayer>() : nullptr;
    if (!player) return;
    canCollect = false;
    player->DropItemCollect(*this, perItemValue);
}
