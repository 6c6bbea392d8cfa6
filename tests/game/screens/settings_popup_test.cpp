// The settings popup from its template over a real game manager and the
// sound service on the recording output: the first opening shows the saved
// switches; a press saves the record first, then moves the switch and
// applies it, and the service's click comes last; the knob slides on real
// time under a paused world; a popup that is closing takes no presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/data_folder.h"
#include "engine/preferences.h"
#include "engine/ui/ui_screen.h"
#include "engine/template_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/composition/game_scenes.h"
#include "game/core/analytics_event_call.h"
#include "game/core/analytics_log.h"
#include "game/core/game_manager.h"
#include "game/core/save/save_codec.h"
#include "game/core/save/save_load_manager.h"
#include "game/screens/settings_popup.h"
#include "game/services/audio_manager.h"
#include "game/services/audio_test_support.h"
#include "support/unique_temp_folder.h"

namespace {

// Runs the settings popup without a scene file: the fixture puts a game manager, the audio manager
// and a canvas holding the instantiated popup into the inherited engine. Each test calls the
// popup's press handlers directly, with no pointer input. Results are then read from several
// sides: knobs and icons on the popup, the record on disk or the preferences, and the calls the
// audio output recorded. Frames are run just where a slide, an opening or a start needs time, so a
// check made right after a press shows what the handler did by itself.
class SettingsPopupTest : public servicestest::AudioServicesTest {
protected:
    void SetUp() override {
        AudioServicesTest::SetUp();
        folder = test_support::makeUniqueTempFolder("ps-settings");
        // Both folder settings come before the game manager is created, so what it loads or writes
        // stays in this test's own folder.
        engine::setDataFolderOverride(folder);
        SaveLoadManager::SetDataFolder(folder);
        registerGameScenes(*eng, PS_SOURCE_ASSET_DIR);
        gm = &eng->createObject("GameManager").addComponent<GameManager>();
        audio = &startAudio();
        engine::GameObject& canvas = eng->createObject("Canvas");
        canvas.addComponent<engine::RectTransform>();
        canvas.addComponent<engine::Canvas>();
        popup = engine::templates().instantiate("SettingsPopup", &canvas).getComponent<SettingsPopup>();
        ASSERT_NE(popup, nullptr);
        eng->runFrames(1);
    }
    void TearDown() override {
        // The engine goes first, while the folder and the save manager are still in place. From
        // here on gm, audio and popup point at destroyed objects.
        eng.reset();
        SaveLoadManager::Reset();
        engine::clearDataFolderOverride();
        std::filesystem::remove_all(folder);
        AudioServicesTest::TearDown();
    }
    void open() {
        popup->SetView(true);
        // At 60 frames a second, 40 frames are about 0.67 s, which leaves some room beyond the 0.5
        // s of the two animations.
        eng->runFrames(40);  // dim 0.2 s + panel 0.3 s, on real time
        ASSERT_TRUE(popup->AcceptsInput());
    }
    // Decodes the file itself instead of asking the game manager, so a change held in memory alone
    // does not count as saved. A missing or undecodable file reads as all three switches on, which
    // means a false can come from nothing but a written record.
    PreferenceData saved() const {
        std::ifstream in(folder / "preference.dat", std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return save::decode<PreferenceData>(bytes).value_or(PreferenceData(true, true, true));
    }
    std::filesystem::path folder;
    GameManager* gm = nullptr;
    AudioManager* audio = nullptr;
    SettingsPopup* popup = nullptr;
};

TEST_F(SettingsPopupTest, FirstOpeningShowsTheSavedSwitches) {
    // This test does not call open(): the knobs must already stand at their saved ends after the
    // single frame that SetUp runs.
    for (engine::Slider* knob : {popup->musicSlider.get(), popup->soundSlider.get(), popup->hepticSlider.get()}) {
        ASSERT_NE(knob, nullptr);
        EXPECT_FLOAT_EQ(knob->value(), 1.0f);
    }
    EXPECT_EQ(popup->musicImg->icon, popup->toggleOnSprite.icon);
}

TEST_F(SettingsPopupTest, APressSavesThenSwitchesThenTheServiceClicks) {
    open();
    eng->time().setTimeScale(0.0f);  // the world scene's pause
    // Drops the calls recorded while the popup opened, so the positions compared below belong to
    // this press.
    output->clearCalls();
    popup->MusicButtonPressed();
    // No frame has run since the press, so the write has to happen inside the handler.
    EXPECT_FALSE(saved().isBgmOn) << "written at once";
    EXPECT_FALSE(audio->hearAudibleBGM) << "applied at once";
    EXPECT_EQ(popup->musicImg->icon, popup->toggleOffSprite.icon);
    // The music falls silent before the click is played.
    const std::vector<engine::AudioCall>& calls = output->calls();
    // Silence may reach the output as a stop or as a volume of zero; the first of either marks the
    // moment.
    const auto silenced = std::find_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
        return c.kind == engine::AudioCallKind::Stop || (c.kind == engine::AudioCallKind::SetVolume && c.value == 0.0f);
    });
    const auto click = std::find_if(calls.begin(), calls.end(), [](const engine::AudioCall& c) {
        return c.kind == engine::AudioCallKind::PlayOnce && c.clip == "ButtonClick";
    });
    // Both searches must have found something before the positions are compared, because end()
    // would otherwise count as a position.
    ASSERT_NE(silenced, calls.end());
    ASSERT_NE(click, calls.end());
    EXPECT_LT(silenced - calls.begin(), click - calls.begin());
    eng->runFrames(8);  // 0.1 s of real time under the stopped clock
    EXPECT_FLOAT_EQ(popup->musicSlider->value(), 0.0f);

    popup->MusicButtonPressed();
    eng->runFrames(8);
    EXPECT_TRUE(saved().isBgmOn) << "the second press is written too";
    EXPECT_TRUE(audio->hearAudibleBGM);
    EXPECT_FLOAT_EQ(popup->musicSlider->value(), 1.0f);
}

TEST_F(SettingsPopupTest, TheAnalyticsSwitchStopsAndRestartsTheEventsFileAtOnceAndIsKept) {
    // Counts newlines by reading the file afresh on each call, so an event still held in a buffer
    // would be missed. A file that does not exist counts as 0.
    const auto lineCount = [this] {
        std::ifstream in(AnalyticsLog::EventsFile(folder));
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    };
    open();
    ASSERT_FLOAT_EQ(popup->analyticsSlider->value(), 1.0f) << "on for a new player";
    AnalyticsEventCall::MenuOpen(PopUpMenuTypes::GunRankUpPopUp);
    const auto written = lineCount();
    // Without at least one line here, the unchanged counts below would also hold for a log that
    // writes nothing at all.
    ASSERT_GT(written, 0);

    popup->AnalyticsButtonPressed();
    // The fallback given here is 1, so a 0 proves that the key was stored.
    EXPECT_EQ(engine::preferences().getInt(AnalyticsLog::kEnabledKey, 1), 0) << "saved at the press";
    EXPECT_EQ(popup->analyticsImg->icon, popup->toggleOffSprite.icon);
    AnalyticsEventCall::MenuOpen(PopUpMenuTypes::GunRankUpPopUp);
    EXPECT_EQ(lineCount(), written) << "nothing reaches the file while it is off";

    // The next start reads it back and stays silent, until it is switched on again.
    AnalyticsLog::Install(folder);
    AnalyticsEventCall::MenuOpen(PopUpMenuTypes::GunRankUpPopUp);
    // The equal count also shows that installing over an existing file neither cuts it nor adds a
    // line.
    EXPECT_EQ(lineCount(), written);
    popup->AnalyticsButtonPressed();
    AnalyticsEventCall::MenuOpen(PopUpMenuTypes::GunRankUpPopUp);
    // Exactly one more: the menu event is logged again, and the switch adds no line of its own.
    EXPECT_EQ(lineCount(), written + 1);
}

TEST_F(SettingsPopupTest, SwitchingEffectsOffIsSilentAndOnClicksOnce) {
    open();
    output->clearCalls();
    popup->SoundButtonPressed();
    EXPECT_EQ(plays("ButtonClick"), 0u);
    popup->SoundButtonPressed();
    // The calls are not cleared between the presses, so this total covers both: 0 from switching
    // off, 1 from switching on.
    EXPECT_EQ(plays("ButtonClick"), 1u);
    EXPECT_TRUE(saved().isSfxOn);
}

TEST_F(SettingsPopupTest, AClosingPopupTakesNoPresses) {
    open();
    popup->DisableView();
    // No frame runs after DisableView, so these presses arrive at the very start of the closing.
    popup->HepticButtonPressed();
    popup->MusicButtonPressed();
    EXPECT_TRUE(gm->GetPreferenceData().isVibrationOn);
    EXPECT_TRUE(gm->GetPreferenceData().isBgmOn);
}

}  // namespace

namespace {

TEST_F(SettingsPopupTest, TheInterfaceSizeStepsWithinItsRangeAndIsKeptInThePreferences) {
    open();
    EXPECT_EQ(popup->uiScaleText->text, "100%");
    popup->UiScaleUpPressed();
    EXPECT_FLOAT_EQ(engine::UiScreen::uiScale(), 1.05f);
    EXPECT_FLOAT_EQ(engine::preferences().getFloat(UiManager::kUiScalePreference), 1.05f);
    EXPECT_EQ(popup->uiScaleText->text, "105%");
    // The first press added 0.05; ten more at that pace would reach 1.55, so the value has to stop
    // at the maximum.
    for (int i = 0; i < 10; ++i) popup->UiScaleUpPressed();
    EXPECT_FLOAT_EQ(engine::UiScreen::uiScale(), UiManager::kMaxUiScale);
    for (int i = 0; i < 20; ++i) popup->UiScaleDownPressed();
    EXPECT_FLOAT_EQ(engine::UiScreen::uiScale(), UiManager::kMinUiScale);
    EXPECT_EQ(popup->uiScaleText->text, "80%");
    // The next start reads it back, and a damaged value means the default.
    engine::UiScreen::setUiScale(1.0f);
    engine::GameObject& again = eng->createObject("UiManagerAgain");
    // Clearing the static instance lets another manager start up as in a new run. The live scale
    // was just put back to 1.0, so the minimum expected below must come from the stored
    // preference.
    UiManager::instance = nullptr;
    again.addComponent<UiManager>();
    EXPECT_FLOAT_EQ(engine::UiScreen::uiScale(), UiManager::kMinUiScale);
    // A stored value out of range is dropped for 1.0, not clamped to the maximum as the presses
    // are.
    engine::preferences().setFloat(UiManager::kUiScalePreference, 7.0f);
    UiManager::instance = nullptr;
    eng->createObject("UiManagerThird").addComponent<UiManager>();
    EXPECT_FLOAT_EQ(engine::UiScreen::uiScale(), 1.0f);
}

}  // namespace
