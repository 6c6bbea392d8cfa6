#pragma once
// A coin or radiation token lying in the world (pooled). Touching its
// trigger hands it to the hero once; an uncollected item goes back to the
// pool after 20 seconds unless it was placed to stay (authored items, the
// tutorial's tokens); when an area opens every item still lying flies to
// the hero.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/physics/collider.h"
#include "engine/scene_render/camera_component.h"
#include "game/core/enums.h"

class Item : public engine::ComponentOf<Item> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<Item>& f);
    static constexpr double kLifeSeconds = 20.0;
    // Turned towards the camera unless already within about 0.05 degrees.
    static constexpr float kFacingDot = 0.9999999f;

    // Authored.
    ITEM_TYPE itemType = ITEM_TYPE::RADIATION_TOKEN;
    engine::Handle<engine::Collider> collectionTrigger;
    engine::ObjectHandle itemModel;
    std::int32_t perItemValue = 1;
    // Placed in the scene to be picked up: collectable at once, never expires.
    bool lyingFromStart = false;
    // Run time.
    bool isCollected = false;
    bool canCollect = true;
    double spawnStartTime = 0.0;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, collectionTrigger, itemModel); }

    std::int32_t PerItemValue() const { return perItemValue; }
    ITEM_TYPE GetItemType() const { return itemType; }
    void OnItemDroppedByEnemy() { SetTrigger(true); }
    void OnSpawnedFromTutorial() {
        SetTrigger(true);
        isCollected = true;
    }
    void HideCollectionTrigger() { SetTrigger(false); }
    // The area-open sweep: the item flies to the world's hero.
    void OnRadiationTokenRemains();

private:
    void SetTrigger(bool on);
    // The main camera, kept between frames (a look-up walks the systems).
    engine::CameraComponent* MainCamera();
    engine::Handle<engine::CameraComponent> camera_;
};
