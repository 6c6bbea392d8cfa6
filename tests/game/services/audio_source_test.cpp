// The sound-making component: copies get a voice of their own, hiding
// silences it, and the installed output is the one that hears it.
#include <gtest/gtest.h>

#include "audio_test_support.h"

using servicestest::AudioServicesTest;

namespace {

class AudioSourceTest : public AudioServicesTest {};

TEST_F(AudioSourceTest, ACopyHasItsOwnVoiceWithTheSameSettingsAndIsNotPlaying) {
    engine::GameObject& original = eng->createObject("Speaker");
    AudioSource& a = original.addComponent<AudioSource>();
    a.setClip(servicestest::testClip("Hum", 1.0));
    a.setVolume(0.3f);
    a.setLoop(true);
    a.play();
    AudioSource& b = eng->instantiate(a);
    EXPECT_EQ(output->liveVoiceCount(), 2u);
    EXPECT_NE(&a.voice(), &b.voice());
    EXPECT_EQ(b.clip(), a.clip());
    EXPECT_FLOAT_EQ(b.volume(), 0.3f);
    EXPECT_TRUE(b.loop());
    EXPECT_FALSE(b.isPlaying());
    EXPECT_TRUE(a.isPlaying());
    b.play();
    b.stop();
    EXPECT_TRUE(a.isPlaying());  // stopping the copy leaves the original alone
}

TEST_F(AudioSourceTest, HidingTheObjectSilencesIt) {
    engine::GameObject& speaker = eng->createObject("Speaker");
    AudioSource& a = speaker.addComponent<AudioSource>();
    a.playOnce(servicestest::testClip("Beep", 1.0), 0.5f);
    ASSERT_TRUE(a.isPlaying());
    speaker.setActive(false);
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AudioSourceTest, ResetStaticsPutsARecordingOutputBack) {
    engine::resetStatics();
    EXPECT_NE(&FeedbackDevices::audio(), output);
    EXPECT_FALSE(FeedbackDevices::audio().audible());
    EXPECT_FALSE(FeedbackDevices::haptics().available());
}

}  // namespace
