// Start-up cost of the synthesised sound bank: the game builds every clip
// before its first frame, so this must stay well under 200 ms.
#include <benchmark/benchmark.h>

#include "game/services/sound_bank.h"

static void BM_SynthesiseWholeBank(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank = SoundBank::synthesise();
        benchmark::DoNotOptimize(bank);
    }
}
BENCHMARK(BM_SynthesiseWholeBank)->Unit(benchmark::kMillisecond);

static void BM_SynthesiseAllEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (std::int32_t i = 0; i < enumCount<Sound>(); ++i) benchmark::DoNotOptimize(synthesiseSound(static_cast<Sound>(i)));
    }
}
BENCHMARK(BM_SynthesiseAllEffects)->Unit(benchmark::kMillisecond);

static void BM_SynthesiseMusic(benchmark::State& state) {
    const auto track = static_cast<MusicTrack>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(synthesiseMusic(track));
    state.SetLabel(track == MusicTrack::Fight ? "BGMFight" : "BGMAmbient");
}
BENCHMARK(BM_SynthesiseMusic)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
