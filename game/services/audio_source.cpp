#include "game/services/audio_source.h"

#include "game/services/feedback_devices.h"

AudioSource::AudioSource() : voice_(FeedbackDevices::audio().createSource()) {}

AudioSource::AudioSource(const AudioSource& other)
    : engine::ComponentOf<AudioSource>(other), voice_(FeedbackDevices::audio().createSource()) {
    engine::copySourceSettings(*other.voice_, *voice_);
}

AudioSource::~AudioSource() = default;
