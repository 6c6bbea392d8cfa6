#pragma once
// What the world asks of the hero, the payload and the follow camera. Their
// components implement these; a world without them runs and does nothing
// for them.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/engine.h"
#include "game/core/enums.h"
#include "engine/scene_links.h"

// The hero (`Player`).
class PlayerLink {
public:
    virtual ~PlayerLink() = default;
    // The on-screen joystick for the movement controller.
    virtual void SetJoystick(engine::GameObject* joystick) = 0;
    virtual void ResetHealth() = 0;
    virtual bool IsSafe() const = 0;
    virtual void SetSafe(bool safe) = 0;
    virtual void OnToxicAreaExit() = 0;
    virtual void ShowForceField() = 0;
    virtual void HideHealthBar() = 0;
    // Inner model back to zero, "respawned" notice, frenzy particles off.
    virtual void OnRespawned() = 0;
    // A pad is being switched off (its building opened, its area won): a
    // payment into it ends as if the hero had stepped off.
    virtual void OnPadTurnedOff(engine::GameObject& /*pad*/) {}
};

// The payload (`PlayerBase`).
class PlayerBaseLink {
public:
    virtual ~PlayerBaseLink() = default;
    // Puts the payload at a track position at once.
    virtual void ResetPlayerBase(float splineValue) = 0;
    // Drives it to a track position.
    virtual void MoveToSplineValue(float splineValue) = 0;
    // Back from its fall where it stands (the lost screen's continue), at
    // full health; the fight goes on.
    virtual void Revive() = 0;
};

// The follow camera.
class FollowCameraLink {
public:
    virtual ~FollowCameraLink() = default;
    virtual void FollowAndSnap(engine::GameObject& target) = 0;
    // Permanent focus; `onArrived` runs when the camera gets there (also when
    // a later focus replaces this glide).
    virtual void FocusPermanent(engine::GameObject& target, std::function<void()> onArrived) = 0;
    virtual void Shake(float duration, float strength, int vibrato, float randomness) = 0;
};

// A drop zone as the dropper sees it (the world's DropAreaTrigger): what it
// takes, where the dropped items stack, and its label and "max" icon.
class DropZoneLink {
public:
    virtual ~DropZoneLink() = default;
    virtual ITEM_TYPE GetRequiredSource() const = 0;
    virtual engine::GameObject* GetStackTransform() const = 0;
    virtual std::int32_t GetStackMaxCells() const = 0;
    virtual void SetAmountTxt(std::string txt) = 0;
    virtual void ShowMaxIcon() = 0;
    virtual void HideMaxIcon() = 0;
};

// Something that drops carried items into drop zones (the hero, carrying items).
class ItemDropperLink {
public:
    virtual ~ItemDropperLink() = default;
    virtual bool HoldsItemOf(ITEM_TYPE itemType) const = 0;
    virtual void OnDropAreaEntered(DropZoneLink& zone) = 0;
    virtual void OnDropAreaExit(DropZoneLink& zone) = 0;
};
