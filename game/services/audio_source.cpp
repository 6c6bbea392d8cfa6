/*
 * Hands each AudioSource, new or copied, a voice of its own from the output installed in
 * FeedbackDevices at that moment.
 */
#include "game/services/audio_source.h"

#include "game/services/feedback_devices.h"

AudioSource::AudioSource() : voice_(FeedbackDevices::audio().createVoice()) {}

AudioSource::AudioSource(const AudioSource& other)
    : engine::ComponentOf<AudioSource>(other), voice_(FeedbackDevices::audio().createVoice()) {
    engine::copyVoiceSettings(*other.voice_, *voice_);
}

AudioSource::~AudioSource() = default;
