// Cost of the sound service's effect path on the recording output: a burst
// of effects started in one frame (each borrows a pooled player and
// schedules its return) and the frames until they are all back.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/static_reset.h"
#include "game/services/audio_services_setup.h"
#include "game/services/feedback_devices.h"
#include "game/services/object_pool_manager.h"

namespace {

engine::ClipRef shortClip(const char* name) {
    // 0.05 s at 48 kHz: back in the pool three frames after it starts.
    return engine::AudioClip::fromFloat(name, 48000, std::vector<float>(2400, 0.1f));
}

void BM_EffectBurstAndReturn(benchmark::State& state) {
    engine::resetStatics();
    engine::Engine e;
    auto& output = FeedbackDevices::installRecordingAudio();
    AudioManagerSetup setup;
    setup.pairs = {{Sound::Pistol, shortClip("Pistol"), 0.5f}, {Sound::CoinOrTokenCollect, shortClip("Coin"), 0.5f}};
    AudioManager& audio = createAudioManager(e, setup);
    e.step();
    const int burst = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < burst; ++i) audio.PlayShootSFX(i % 2 ? Sound::Pistol : Sound::CoinOrTokenCollect);
        e.runFrames(4);
        output.clearCalls();
    }
    state.counters["players"] = static_cast<double>(ObjectPoolManager::GetInstance()->pooler("SfxSource")->poolCounter);
    state.SetItemsProcessed(state.iterations() * burst);
}
BENCHMARK(BM_EffectBurstAndReturn)->Arg(10)->Arg(100);

}  // namespace
