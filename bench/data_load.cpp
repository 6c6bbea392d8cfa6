// Reading, checking and building the whole game's tuning: done once at start-up
// and by `--check-data`, so it should stay well under a frame budget on a phone.
#include <benchmark/benchmark.h>

#include "game/core/data/game_database.h"

namespace {

void BM_LoadGameData(benchmark::State& state) {
    for (auto _ : state) {
        GameDataLoadResult result = loadGameData(std::filesystem::path(PS_SOURCE_ASSET_DIR));
        benchmark::DoNotOptimize(result.database);
        if (!result.report.ok()) state.SkipWithError("the game data has problems");
    }
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMillisecond);

void BM_CheckParsedGameData(benchmark::State& state) {
    DataCheckReport readProblems;
    const DataDocuments documents = readDataDocuments(PS_SOURCE_ASSET_DIR, readProblems);
    for (auto _ : state) {
        GameDataLoadResult result = loadGameData(documents);
        benchmark::DoNotOptimize(result.database);
    }
}
BENCHMARK(BM_CheckParsedGameData)->Unit(benchmark::kMillisecond);

}  // namespace
