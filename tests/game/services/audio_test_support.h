#pragma once
// The audio service on the recording output with a few short clips of known
// lengths, built as the game builds it.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/recording_audio_output.h"
#include "game/services/audio_services_setup.h"
#include "game/services/feedback_devices.h"
#include "game/services/object_pool_manager.h"
#include "game/services/preference_source.h"
#include "services_test_support.h"

namespace servicestest {

// A quiet constant clip at 1 kHz: `seconds` long, named `name`.
inline engine::ClipRef testClip(const std::string& name, double seconds) {
    return engine::AudioClip::fromFloat(name, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000.0), 0.1f));
}

class AudioServicesTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        output = &FeedbackDevices::installRecordingAudio();
    }

    AudioManagerSetup testSetup() const {
        AudioManagerSetup setup;
        setup.fightTrack = testClip("Fight", 8.0);
        setup.ambientTrack = testClip("Ambient", 8.0);
        setup.pairs = {
            {Sound::ButtonClick, testClip("Click-early", 0.1), 0.4f},
            {Sound::ButtonClick, testClip("ButtonClick", 0.1), 0.6f},  // a later pair wins
            {Sound::Pistol, testClip("Pistol", 0.2), 0.5f},
            {Sound::Win, testClip("Win", 1.0), 0.9f},
            {Sound::CoinOrTokenCollect, testClip("Coin", 0.05), 0.5f},
            {Sound::ToxicDamage, testClip("ToxicDamage", 0.5), 0.6f},
            {Sound::Frenzy, testClip("Frenzy", 0.3), 0.9f},
            {Sound::PlayerHit, nullptr, 0.7f},  // authored without a clip
        };
        return setup;
    }

    // Builds the service and runs its first frame.
    AudioManager& startAudio(PreferenceData saved = {}) {
        PreferenceSource::install([saved] { return saved; });
        AudioManager& m = createAudioManager(*eng, testSetup());
        eng->step();
        return m;
    }

    // How many times an effect was started on a pooled player.
    std::size_t plays(const std::string& clip) const {
        const auto calls = output->callsOf(engine::AudioCallKind::PlayOnce);
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [&](const engine::AudioCall& c) { return c.clip == clip; }));
    }
    ObjectPooler& effectPooler() const { return *ObjectPoolManager::GetInstance()->pooler("SfxSource"); }
    AudioSource& music(AudioManager& m) const { return *m.bgmSource.get(); }

    engine::RecordingAudioOutput* output = nullptr;
};

}  // namespace servicestest
