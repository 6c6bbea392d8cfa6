#pragma once
// Where the game's sound and touch feedback go. The app installs the SDL
// audio output and the gamepad rumble at start-up; until it does (headless
// runs, tests, tools) recording stand-ins are in place, so game code can
// always make a sound without asking whether a device exists.
//
// Install before creating objects that hold audio sources: a source made by
// an output that is later replaced keeps working but goes quiet.
#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/audio/recording_audio_output.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptics.h"

class FeedbackDevices {
public:
    FeedbackDevices() = delete;

    static engine::AudioOutput& audio();
    static engine::Haptics& haptics();

    // Takes over the output; none puts a fresh recording output back.
    static void installAudio(std::unique_ptr<engine::AudioOutput> output);
    static void installHaptics(std::unique_ptr<engine::Haptics> haptics);

    // Fresh recording stand-ins on the live Engine's real (unscaled) clock,
    // or 0 without an Engine; returned so a test can read what they got.
    // engine::resetStatics() puts these back as well.
    static engine::RecordingAudioOutput& installRecordingAudio();
    static engine::RecordingHaptics& installRecordingHaptics();

    // The clock the recording stand-ins use.
    static double realClock();
};
