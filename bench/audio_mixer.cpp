// Cost of one device buffer (1024 stereo frames at 48 kHz, so clips at
// 44.1 kHz are resampled) with the music and N effects sounding: what the
// audio thread spends every 21 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/mixer_audio_output.h"
#include "game/services/sound_bank.h"

static void BM_MixOneDeviceBuffer(benchmark::State& state) {
    const SoundBank bank = SoundBank::synthesise();
    engine::MixerAudioOutput output(48000, 2);
    auto music = output.createVoice();
    music->setClip(bank.music(MusicTrack::Fight));
    music->setLoop(true);
    music->play();
    std::vector<std::unique_ptr<engine::AudioVoice>> effects;
    for (int i = 0; i < state.range(0); ++i) {
        effects.push_back(output.createVoice());
        effects.back()->setClip(bank.clip(static_cast<Sound>(i % enumCount<Sound>())));
        effects.back()->setLoop(true);  // keep them all sounding for the measurement
        effects.back()->setVolume(0.7f);
        effects.back()->play();
    }
    std::vector<float> buffer(1024 * 2);
    for (auto _ : state) {
        output.render(buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixOneDeviceBuffer)->Arg(0)->Arg(10)->Arg(32)->Unit(benchmark::kMicrosecond);
