#pragma once
// Step 1: the tutorial drops a field of radiation tokens near the camp and
// waits until the hero has picked up as many as it placed. A 3D arrow bobs
// and spins over the field, a message frame says what to do, the camera
// shows the field and the guide arrow points at it.
//
// Placing the tokens: each try picks a point within a radius of the spawn
// point that starts at one token and grows while tries fail, and keeps it
// when it is at least two token radii from every token placed. The tries
// are capped and the radius keeps widening past `spawnRadius` when the
// field is full, so a field that cannot hold them all still ends; the step
// then waits for the tokens it did place.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/random.h"
#include "engine/ui/rect_transform.h"
#include "game/core/enums.h"
#include "game/tutorials/tutorial.h"

class TokenTakingTutorial : public engine::ComponentOf<TokenTakingTutorial, Tutorial> {
public:
    static constexpr float kArrowLow = 2.5f;
    static constexpr float kArrowHigh = 3.0f;
    static constexpr float kArrowBobSeconds = 0.65f;
    static constexpr float kArrowPauseSeconds = 0.15f;
    static constexpr float kArrowSpinDegreesPerSecond = 200.0f;
    static constexpr float kFrameSeconds = 0.25f;
    static constexpr float kFocusSeconds = 1.5f;
    static constexpr std::int32_t kTokenValue = 4;
    // Tries per token before the placing gives up, and failed tries at the
    // full radius before it widens once more.
    static constexpr std::int32_t kTriesPerToken = 200;
    static constexpr std::int32_t kTriesBeforeWidening = 20;

    // Authored.
    engine::ObjectHandle arrow;
    engine::ObjectHandle messageCanvas;
    engine::Handle<engine::RectTransform> messageFrame;
    engine::TemplateRef tokenPrefab;
    std::int32_t numberOfTokens = 50;
    float spawnRadius = 5.0f;
    float objectRadius = 0.5f;
    engine::ObjectHandle spawnPosition;
    // Run time.
    std::int32_t collectedItemCount = 0;
    std::int32_t placedTokenCount = 0;

    static void describeFields(engine::ComponentFields<TokenTakingTutorial>& f);
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void OnTutorialStart() override;
    void OnTutorialEnd() override;

    // Where `count` tokens of radius `radius` go round `centre` (height 0),
    // drawn from `random`; fewer when they do not fit.
    static std::vector<glm::vec3> PlaceTokens(const glm::vec3& centre, std::int32_t count, float startRadius,
                                              float radius, float objectRadius, engine::Random& random);

private:
    void OnItemCollected(ITEM_TYPE type);
    void OnEnemyBaseDestroyed(std::int32_t buildingId);
    void ShowArrowAndMessage(bool show);
    void SpawnTokens();
    bool started_ = false;
    bool ended_ = false;
};
