#pragma once
// The main camera's controller: follows the hero from a fixed offset, glides
// to places of interest and back, and layers shakes and temporary zooms
// over its base rotation and field of view.
//
// Shakes and temporary zooms are offsets over base values: overlapping ones
// add up while they run and leave the camera exactly at its base when the
// last one ends (or is killed). A focus or glide that is replaced by a new
// one still runs the callbacks its caller waits for (the payload's
// sequences continue only from them), at the moment it is replaced.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/static_handle.h"
#include "engine/tween/tween_handle.h"
#include "engine/scene_render/camera_component.h"
#include "game/core/links/hero_links.h"

inline constexpr const char* kCameraShakeId = "Camera_Shake";
inline constexpr const char* kTempZoomId = "TempZoom";
inline constexpr const char* kTempZoomPrevId = "TempZoomPrev";

class CameraFollow : public engine::ComponentOf<CameraFollow>, public FollowCameraLink {
public:
    static constexpr float kGlideSeconds = 0.75f;
    static constexpr float kEndViewHeight = 11.5f;

    // Authored.
    float xOffset = 0.0f;
    float zOffset = -10.0f;
    float xOffsetWorldEnd = 0.0f;
    float zOffsetWorldEnd = -8.0f;
    float followSpeedNormal = 2.0f;
    float followSpeedVariation = 0.1f;
    engine::Handle<engine::CameraComponent> uiCam;
    float newOrthoSize = 60.0f;    // kept for the data; nothing reads it
    engine::ObjectHandle playerBase;  // kept for the data; nothing reads it
    float xRotWorldEnd = 50.0f;
    float yRotWorldEnd = 0.0f;
    // Run time.
    float followSpeed = 2.0f;
    engine::ObjectHandle player;  // the follow target: the hero or the focused object
    float previousOrthoSize = 0.0f;
    glm::vec3 cameraVelocity{0.0f};
    float startPosZ = 0.0f;
    engine::Handle<engine::CameraComponent> cam;
    bool isFocusingOnObject = false;
    bool stopCameraFollow = false;
    bool isPermanentFocus = false;
    float currentZoomVal = 0.0f;

    static inline engine::StaticHandle<CameraFollow> instance;
    static inline engine::Event<float> OnCameraZoomOut;

    // The values the offsets are laid over.
    glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float baseFieldOfView = 40.0f;
    float tempZoomOffset = 0.0f;

    static CameraFollow* GetInstance() { return instance.get(); }

    // The follow target and the camera found at run time; the authored
    // handles are declared fields.
    void visitHandles(engine::HandleVisitor& v) override;
    static void describeFields(engine::ComponentFields<CameraFollow>& f);
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void lateUpdate() override;
    void onDestroy() override;

    engine::CameraComponent* GetUiCamera() const { return uiCam.get(); }
    engine::GameObject* PlayerTransform() const { return player.get(); }

    void InstantFocusToPlayer();
    void FocusOnObject(engine::GameObject& focusTransform, float focusDelay, std::function<void()> OnFocusStart,
                       std::function<void()> OnFocusEnd, bool enableParticle = false, bool zoom = false);
    void FocusOnMultipleObjects(const std::vector<engine::Transform*>& focusTransforms, float focusDelay,
                                std::function<void()> OnFocusStart, std::function<void()> OnFocusEnd,
                                bool enableParticle = false);
    void PermanentFocusOnObject(engine::GameObject& newTarget, std::function<void()> OnFocussing);
    void RemovePermanentFocusOnObject();
    void OnUpgradeEndRemoveFocus();
    void UpdateCameraZoom(std::int32_t currentUnlocked, bool isInit, bool IsExternalZoomApplied);
    bool IsCameraFocusingOnObject() const { return isFocusingOnObject; }
    void SetCurrentTarget(engine::GameObject& target) { player = target; }

    void DoCameraShake(float duration, float strength, int vibrato, float randomness);
    void KillCameraShake();
    void SetZoomInOut(float zoomValue, float duration);
    void SetZOomInOutTemp(float zoomValue, float duration);
    void KillZoomEffectAndReset();
    void SetEndSeqProperty();

    // What the camera shows now: base values plus the running offsets.
    float CurrentFieldOfView() const { return baseFieldOfView + tempZoomOffset; }
    glm::vec3 ShakeOffsetDegrees() const;
    bool HasRunningShakes() const { return !shakes.empty(); }

    // FollowCameraLink.
    void FollowAndSnap(engine::GameObject& target) override;
    void FocusPermanent(engine::GameObject& target, std::function<void()> onArrived) override {
        PermanentFocusOnObject(target, std::move(onArrived));
    }
    void Shake(float duration, float strength, int vibrato, float randomness) override {
        DoCameraShake(duration, strength, vibrato, randomness);
    }

private:
    glm::vec3 FollowPosition(const engine::GameObject& target) const;
    engine::GameObject* Hero() const;
    bool GlideRunning() const;
    void Glide(engine::GameObject& target, std::function<void()> onArrive);
    // Ends a running focus routine and glide, running what their callers wait for.
    void ReplaceRunningFocus();
    void ReturnToHero();
    void ApplyRotation();
    void ApplyFieldOfView();
    engine::Routine Focus(engine::ObjectHandle target, float focusDelay, std::function<void()> onStart);
    engine::Routine FocusMultiple(std::vector<engine::ObjectHandle> targets, float focusDelay,
                                  std::function<void()> onStart);
    engine::Routine FollowHeroAtEndOfFrame();

    engine::TweenHandle glideTween;
    std::function<void()> pendingArrival;
    std::function<void()> pendingFocusEnd;
    std::vector<std::pair<std::uint64_t, glm::vec3>> shakes;  // running shakes' offsets, oldest first
    std::uint64_t shakeCounter = 0;
};
