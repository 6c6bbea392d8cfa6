#pragma once
// Steps 3 to 5, taught by the first fight:
//  - 3, attack: the camera shows the attack pad of the zone being fought
//    for and the guide arrow points at it; the hero's finished wait on the
//    pad (the fight's start) ends it;
//  - 4, enemy base: started when the fight has killed `enemyDeathCount`
//    units or an enemy base comes into the hero's range; the camera sweeps
//    over the zone's bases and the guide arrow points at the first standing
//    one (once per scene); any base destroyed ends it;
//  - 5, generator: started when the base `destroyedEnemyBase` falls; the
//    camera moves to the generator and stays, then the generator message
//    opens; its tap ends the step, the camera comes back and the guide arrow
//    points at the generator.
// A run resumed at step 5 after that base fell (its fall will not come
// again) starts the step a moment after the scene starts.
#include <cstdint>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/tutorials/tutorial.h"
#include "game/tutorials/tutorial_message.h"

class AttackTutorial : public engine::ComponentOf<AttackTutorial, Tutorial> {
public:
    static constexpr float kFocusSeconds = 1.5f;
    static void describeFields(engine::ComponentFields<AttackTutorial>& f) { describeTutorialFields(f); }
    void OnTutorialStart() override;
    void OnTutorialEnd() override;

private:
    bool ended_ = false;
};

class EnemyBaseShowTutorial : public engine::ComponentOf<EnemyBaseShowTutorial, Tutorial> {
public:
    static constexpr float kFocusDelay = 2.0f;
    // Authored.
    std::int32_t enemyDeathCount = 10;
    // Run time.
    bool isAlreadyStarted = false;

    static void describeFields(engine::ComponentFields<EnemyBaseShowTutorial>& f);
    void awake() override;
    void onDestroy() override;
    void OnTutorialStart() override;

private:
    void OnWaveDeathCount(std::int32_t deaths);
    void OnEnemyBaseDestroyed(std::int32_t buildingId);
};

class GeneratorShowTutorial : public engine::ComponentOf<GeneratorShowTutorial, Tutorial> {
public:
    // After the manager's own first-frame wait.
    static constexpr float kResumeCheckSeconds = 1.0f;
    // Authored.
    engine::ObjectHandle generator;
    std::int32_t destroyedEnemyBase = 0;
    engine::Handle<TutorialMessage> generatorMessage;

    static void describeFields(engine::ComponentFields<GeneratorShowTutorial>& f);
    void awake() override;
    void start() override;
    void onDestroy() override;
    void OnTutorialStart() override;
    void OnTutorialEnd() override;

    // Whether the base that starts this step has fallen (in this run or a
    // saved one).
    bool TriggerBaseDestroyed() const;

private:
    void OnEnemyBaseDestroyed(std::int32_t buildingId);
    void StartIfCurrent();
    engine::Routine ResumeCheck();
    engine::Routine ShowWhenNoPopup();
    void OnCameraArrived();
    bool started_ = false;
};
