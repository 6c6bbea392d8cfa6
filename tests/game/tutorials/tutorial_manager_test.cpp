// The tutorial manager's two sequences on a stepped clock: what starts when,
// how ends advance, what a reload resumes from every stored step, the
// testing build, and the per-world keys.
#include <gtest/gtest.h>

#include <optional>

#include "tutorial_test_support.h"

namespace tutorialtest {
namespace {

using TM = TutorialManager;

TEST_F(TutorialTest, WorldSequenceWalksSixStepsWithTheTriggeredOnesLeftToTheirTriggers) {
    build(1, 6);
    EXPECT_EQ(stored(TM::kTutorialIdKey), -99) << "nothing is stored before the first half second";
    runSeconds(0.4f);
    EXPECT_EQ(steps[0]->starts, 0);
    runSeconds(0.2f);
    EXPECT_EQ(stored(TM::kTutorialIdKey), 1);
    EXPECT_EQ(steps[0]->starts, 1);

    manager->EndTutorial(1, false, 1.25f);
    EXPECT_EQ(steps[0]->ends, 1);
    EXPECT_EQ(steps[1]->starts, 1) << "the turret step follows at once";
    manager->EndTutorial(2, true, 1.5f);
    EXPECT_EQ(stored(TM::kTutorialIdKey), 3);
    runSeconds(1.4f);
    EXPECT_EQ(steps[2]->starts, 0);
    runSeconds(0.2f);
    EXPECT_EQ(steps[2]->starts, 1) << "the attack step after the end's delay";

    manager->EndTutorial(3, false, 1.25f);
    runSeconds(3.0f);
    EXPECT_EQ(steps[3]->starts, 0) << "the base step waits for its trigger";
    manager->StartCurrentStepDelayed(0.0f);
    EXPECT_EQ(steps[3]->starts, 1);
    manager->EndTutorial(4, false, 1.25f);
    manager->EndTutorial(5, false, 1.25f);
    runSeconds(3.0f);
    EXPECT_EQ(steps[4]->starts, 0);
    EXPECT_EQ(steps[5]->starts, 0);
    manager->StartCurrentStepDelayed(2.5f);
    runSeconds(2.4f);
    EXPECT_EQ(steps[5]->starts, 0);
    runSeconds(0.2f);
    EXPECT_EQ(steps[5]->starts, 1);
    EXPECT_FALSE(manager->IsTutorialFinished());
    manager->EndTutorial(6, false, 1.25f);
    EXPECT_TRUE(manager->IsTutorialFinished());
    EXPECT_EQ(stored(TM::kTutorialFinishedKey), 1);
    EXPECT_EQ(stored(TM::kTutorialIdKey), 7);

    restart(1, 6);
    runSeconds(1.0f);
    EXPECT_TRUE(manager->IsTutorialFinished());
    for (RecordingStep* s : steps) EXPECT_EQ(s->starts, 0);
}

TEST_F(TutorialTest, AnEndIsHonouredOnceAndOnlyForTheCurrentStep) {
    build(1, 6);
    runSeconds(0.6f);
    manager->EndTutorial(3, false, 1.25f);  // not begun
    manager->EndTutorial(0, false, 1.25f);
    manager->EndTutorial(99, false, 1.25f);
    EXPECT_EQ(manager->CurrentTutorialID(), 1);
    manager->EndTutorial(1, false, 1.25f);
    manager->EndTutorial(1, false, 1.25f);  // a second trigger of the same step
    EXPECT_EQ(manager->CurrentTutorialID(), 2);
    EXPECT_EQ(steps[0]->ends, 1);
    EXPECT_EQ(steps[1]->starts, 1);
}

// What a new run starts from each stored world step: the turret, attack and
// base steps go back to the first one, the generator and power-up steps wait
// for their triggers; a number below the list starts the tutorial again and
// one past it counts as done (a damaged store never locks the world).
TEST_F(TutorialTest, ReloadResumesFromEveryStoredWorldStep) {
    struct Case {
        std::int32_t storedStep;
        std::int32_t stepAfter;
        int startedStep;  // 0: none
        bool finished;
    };
    const Case cases[] = {{1, 1, 1, false}, {2, 1, 1, false}, {3, 1, 1, false},   {4, 1, 1, false},
                          {5, 5, 0, false}, {6, 6, 0, false}, {7, 7, 0, true},    {0, 1, 1, false},
                          {-4, 1, 1, false}, {1000, 1000, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("stored step " + std::to_string(c.storedStep));
        log.clear();
        store(TM::kTutorialIdKey, c.storedStep);
        engine::preferences().deleteKey(TM::kTutorialFinishedKey);
        engine::preferences().flush();
        restart(1, 6);
        runSeconds(0.6f);
        EXPECT_EQ(stored(TM::kTutorialIdKey), c.stepAfter);
        EXPECT_EQ(manager->IsTutorialFinished(), c.finished);
        for (RecordingStep* s : steps) EXPECT_EQ(s->starts, s->id == c.startedStep ? 1 : 0);
        // Ending whatever is current never reads past the list.
        manager->EndTutorial(manager->CurrentTutorialID(), false, 1.25f);
        runSeconds(0.1f);
    }
}

TEST_F(TutorialTest, WorldManagerOutsideWorldOneCountsAsFinishedWithoutStoringIt) {
    build(2, 6);
    runSeconds(1.0f);
    EXPECT_TRUE(manager->IsTutorialFinished());
    EXPECT_EQ(stored(TM::kTutorialFinishedKey), -99);
    EXPECT_EQ(steps[0]->starts, 0);
    manager->StartTutorial(false, 1.25f);
    EXPECT_EQ(steps[0]->starts, 0);
}

TEST_F(TutorialTest, MainMenuSequenceStartsFromWorldTwoAndReplaysTheThirdStepInWorldThree) {
    build(1, 4, /*mainMenu=*/true);
    runSeconds(1.0f);
    for (RecordingStep* s : steps) EXPECT_EQ(s->starts, 0) << "world 1 teaches nothing in the menu";

    restart(2, 4, true);
    EXPECT_EQ(steps[0]->starts, 1);
    manager->EndMainMenuTutorial(1, true, 2.5f);
    EXPECT_FALSE(manager->IsMainMenuTutorialRunning());
    runSeconds(2.4f);
    EXPECT_EQ(steps[1]->starts, 0);
    runSeconds(0.2f);
    EXPECT_EQ(steps[1]->starts, 1);
    EXPECT_EQ(stored(TM::kMainMenuTutorialIdKey), 2);

    // Reaching world 3 before the third step: it is replayed under number 4,
    // and its end (with its own number) finishes the sequence.
    restart(3, 4, true);
    EXPECT_EQ(stored(TM::kMainMenuTutorialIdKey), 4);
    EXPECT_EQ(steps[2]->starts, 1);
    EXPECT_EQ(steps[3]->starts, 0);
    EXPECT_EQ(manager->RunningMainMenuStep(), steps[2]);
    manager->EndMainMenuTutorial(3, false, 0.0f);
    EXPECT_EQ(steps[2]->ends, 1);
    EXPECT_EQ(steps[3]->ends, 0);
    EXPECT_TRUE(manager->IsMainMenuTutorialFinished());
    EXPECT_EQ(stored(TM::kMainMenuTutorialFinishedKey), 1);

    restart(2, 4, true);
    for (RecordingStep* s : steps) EXPECT_EQ(s->starts, 0);
}

TEST_F(TutorialTest, MainMenuEndsOnlyTheRunningStepAndNeverPastTheList) {
    store(TM::kMainMenuTutorialIdKey, 2);
    build(2, 4, true);
    EXPECT_EQ(steps[1]->starts, 1);
    manager->EndMainMenuTutorial(1, false, 0.0f);  // not the one on screen
    EXPECT_EQ(stored(TM::kMainMenuTutorialIdKey), 2);
    EXPECT_EQ(steps[0]->ends, 0);

    // A list shorter than the stored number: nothing runs, nothing breaks.
    store(TM::kMainMenuTutorialIdKey, 9);
    restart(2, 4, true);
    EXPECT_EQ(manager->RunningMainMenuStep(), nullptr);
    manager->EndMainMenuTutorial(9, false, 0.0f);
    manager->EndMainMenuTutorial(4, false, 0.0f);
    for (RecordingStep* s : steps) EXPECT_EQ(s->ends, 0);
}

TEST_F(TutorialTest, TestingBuildCountsBothSequencesFinishedAndStartsNothing) {
    build(1, 6, false, /*testing=*/true);
    runSeconds(1.0f);
    EXPECT_TRUE(manager->IsTutorialFinished());
    EXPECT_TRUE(manager->IsMainMenuTutorialFinished());
    EXPECT_EQ(manager->GetCurrentTutorialId(), TM::kTestingWorldStep);
    for (RecordingStep* s : steps) EXPECT_EQ(s->starts, 0);
    EXPECT_EQ(stored(TM::kTutorialFinishedKey), -99) << "a testing build leaves the player's store alone";
}

TEST_F(TutorialTest, WorldKeysAndMessageKeysAreSpelledAsStored) {
    build(2, 4, true);
    EXPECT_EQ(TM::WorldTutorialKey(2, 3), "WORLD_TUTORIAL_ID_ 2 3");
    EXPECT_EQ(TM::MessageKey(12), "TUTORIAL_MESSAGE_KEY12");
    EXPECT_FALSE(TM::IsTutorialFinishedCurrentWorld(2, 3));
    TM::EndWorldWiseTutorial(2, 3);
    restart(2, 4, true);
    EXPECT_TRUE(TM::IsTutorialFinishedCurrentWorld(2, 3));
    EXPECT_FALSE(TM::IsTutorialFinishedCurrentWorld(3, 2));
}

TEST_F(TutorialTest, ProviderOfBothLinksWhileTheSceneLives) {
    build(1, 6);
    EXPECT_EQ(engine::findLink<TutorialManagerLink>(), manager);
    EXPECT_EQ(engine::findLink<MainMenuTutorialLink>(), manager);
    eng->destroyImmediate(manager->gameObject());
    EXPECT_EQ(engine::findLink<TutorialManagerLink>(), nullptr);
    EXPECT_EQ(TM::GetInstance(), nullptr);
}

}  // namespace
}  // namespace tutorialtest
