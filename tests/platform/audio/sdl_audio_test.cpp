// The SDL front end's sound: it must open on SDL's dummy driver (what CI and
// headless machines have), mix in real time without crashing, and fall back
// to a silent recording output, saying so once, when no driver works.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "platform/audio/sdl_audio_output.h"
#include "platform/audio/sdl_haptics.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid afterwards.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    // Runs on an early return from a failed ASSERT too. The tests declare the guard first, so it
    // is destroyed last, after the output has closed.
    ~ScopedEnv() {
        // An empty old_ is taken to mean that the variable was not set before.
        if (old_.empty()) {
            unsetenv(name_.c_str());
        } else {
            setenv(name_.c_str(), old_.c_str(), 1);
        }
    }

private:
    std::string name_;
    std::string old_;
};

engine::ClipRef tone(const std::string& name, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * 44100));
    // A square wave: 50 samples up and 50 down make a period of 100, which at 44100 samples a
    // second is 441 Hz.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 == 0 ? 0.3f : -0.3f;
    return engine::AudioClip::fromFloat(name, 44100, std::move(samples));
}

std::string readAndClose(std::FILE* file) {
    // The writer left the position at the end of the file, so reading has to go back to the start
    // first.
    std::rewind(file);
    std::string text;
    // The character is kept as an int until it has been compared with EOF, so a byte of 255 does
    // not end the loop early.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(static_cast<char>(c));
    // A file from tmpfile() is deleted when closed, so the caller must not use the handle after
    // this.
    std::fclose(file);
    return text;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline, in case the condition came true during the final sleep.
    return condition();
}

TEST(SdlAudio, OpensOnTheDummyDriverAndMixesMusicAndEffectsInRealTime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string whyNot;
    auto output = platform::SdlAudioOutput::open(&whyNot);
    ASSERT_NE(output, nullptr) << whyNot;
    EXPECT_EQ(output->driverName(), "dummy");
    // The device opens and mixes, yet it must admit that nobody can hear it.
    EXPECT_FALSE(output->audible());
    EXPECT_NE(output->description().find("dummy"), std::string::npos);

    auto music = output->createVoice();
    music->setClip(tone("BGMFight", 0.5));
    music->setLoop(true);
    music->setVolume(0.7f);
    music->play();
    std::vector<std::unique_ptr<engine::AudioVoice>> effects;
    for (int i = 0; i < 10; ++i) {
        effects.push_back(output->createVoice());
        effects.back()->playOnce(tone("Pistol", 0.05), 0.7f);
    }
    // The effects last 0.05 seconds and end by themselves, while the half-second music loops and
    // must still be playing. The limit of 3 seconds is slack for a slow machine; the wait returns
    // as soon as both are done.
    EXPECT_TRUE(waitUntil([&] { return !effects.front()->isPlaying() && !effects.back()->isPlaying(); }, std::chrono::seconds(3)));
    EXPECT_TRUE(music->isPlaying());

    // Pausing (a minimised window) holds every sound where it is.
    effects.front()->playOnce(tone("Pistol", 0.05), 0.7f);
    output->setPaused(true);
    // Four times the length of the effect, so it would have ended by now if the pause did not hold
    // it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(effects.front()->isPlaying());
    output->setPaused(false);
    EXPECT_TRUE(waitUntil([&] { return !effects.front()->isPlaying(); }, std::chrono::seconds(3)));
    music->stop();
    EXPECT_FALSE(music->isPlaying());
}

TEST(SdlAudio, WithoutAWorkingDriverTheGameRunsSilentAndSaysSoOnce) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    double now = 0.0;
    // The clock is captured by reference, so the test moves time simply by assigning to now,
    // without waiting.
    auto output = platform::openAudioOutput([&now] { return now; }, log);
    ASSERT_NE(output, nullptr);
    EXPECT_FALSE(output->audible());
    EXPECT_NE(dynamic_cast<engine::RecordingAudioOutput*>(output.get()), nullptr);

    auto source = output->createVoice();
    source->playOnce(tone("Win", 1.0), 1.0f);
    EXPECT_TRUE(source->isPlaying());
    // The clip is one second long and started at 0, so at exactly 1.0 it must already count as
    // finished.
    now = 1.0;
    EXPECT_FALSE(source->isPlaying());

    const std::string written = readAndClose(log);
    EXPECT_NE(written.find("running without sound"), std::string::npos) << written;
    // Counting line ends shows that the message came once, even though a voice was made and played
    // in between.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
}

TEST(SdlAudio, OpenAudioOutputPrefersTheDeviceAndSaysWhenItIsTheSilentDummy) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    // No clock is passed, since the dummy driver is expected to open and mix in real time.
    auto output = platform::openAudioOutput({}, log);
    EXPECT_NE(dynamic_cast<platform::SdlAudioOutput*>(output.get()), nullptr);
    const std::string written = readAndClose(log);
    EXPECT_NE(written.find("'dummy'"), std::string::npos) << written;
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
}

TEST(SdlHaptics, WithoutAGamepadImpactsAreRecordedAndPulsesRiseInStrength) {
    // Not zero, so the recorded call shows that its time was really read from the clock.
    double now = 2.0;
    platform::SdlHaptics haptics([&now] { return now; });
    EXPECT_FALSE(haptics.available());
    EXPECT_NE(haptics.description().find("recording"), std::string::npos);
    haptics.play(engine::HapticImpact::Medium);
    ASSERT_EQ(haptics.record().calls().size(), 1u);
    EXPECT_EQ(haptics.record().calls()[0], (engine::HapticCall{2.0, engine::HapticImpact::Medium}));

    // The pulse table can be asked without an open gamepad, so the strengths are checked on
    // machines that have none.
    const auto light = platform::SdlHaptics::pulseFor(engine::HapticImpact::Light);
    const auto medium = platform::SdlHaptics::pulseFor(engine::HapticImpact::Medium);
    const auto heavy = platform::SdlHaptics::pulseFor(engine::HapticImpact::Heavy);
    // The comparisons are strict for both motors and the length, so no two impacts may feel the
    // same.
    EXPECT_LT(light.lowMotor, medium.lowMotor);
    EXPECT_LT(medium.lowMotor, heavy.lowMotor);
    EXPECT_LT(light.highMotor, medium.highMotor);
    EXPECT_LT(medium.highMotor, heavy.highMotor);
    EXPECT_LT(light.milliseconds, medium.milliseconds);
    EXPECT_LT(medium.milliseconds, heavy.milliseconds);
    EXPECT_LE(heavy.milliseconds, 200u);  // an impact, not a buzz
}

}  // namespace
