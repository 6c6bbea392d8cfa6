// Encode and decode of each save record, and one whole save (encode,
// temporary file, rename) with and without flushing to storage.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "game/core/save/save_store.h"

namespace {

// Times turning save records into bytes and back, then the file work of storing them. The sample
// functions fill records, and sample<R>() picks one by type, so each benchmark template needs only
// the record type. Encoding runs on a record built beforehand, and decoding on bytes encoded once.
// The file benchmarks work in a fresh folder from benchFolder() and remove it after their loop, so
// preparation and removal stay outside the figures.
PlayerData samplePlayer() {
    PlayerData p;
    p.playerName = "Player-417";
    p.currentXpLevel = 12;
    p.GetUnlockedWeaponData().set(3, WeaponSaveData(WEAPON_RANK::EPIC, 7));
    return p;
}
SkillTreeSavedData sampleSkillTree() {
    SkillTreeSavedData s;
    s.UpdateSkillTreeLevel(SKILL_TREE_TYPE::PAYLOAD);
    // Makes one call for each attribute value from 0 to 8, so the record holds more than the tree
    // level set above.
    for (int a = 0; a < 9; ++a) s.UpdateSkillTreeAttributeLevel(static_cast<SKILL_TREE_ATTRIBUTE_TYPE>(a));
    return s;
}
ChestData sampleChests() {
    ChestData c;
    // The index becomes the last digit of the minutes in the id: 0, 1 and 2 give 30, 31 and 32, so
    // the three ids differ.
    for (int i = 0; i < 3; ++i) c.AddNewChest(Chest("chest-5/17/2024 2:3" + std::to_string(i) + ":00 PM", i, CHEST_TYPE::MEDIUM, false));
    c.GetAllChests()[0].StartChestUnlocking();
    return c;
}
GameMetaData sampleGameMeta() {
    GameMetaData g;
    // Notification type t gets id 100 + t, so the seven entries run from 100 to 106.
    for (int t = 0; t < 7; ++t) g.NotificationIdDict.set(static_cast<NotificationType>(t), 100 + t);
    return g;
}
BuildingSavedData sampleBuildings() {
    BuildingDictionary d;
    for (int id = 1; id <= 12; ++id) {
        // Declared inside the loop so each building starts with no amounts; building 12 ends with
        // 120 coins and 12 tokens.
        BuildingStateData::PaidAmounts paid;
        paid.set(ITEM_TYPE::COIN, 10 * id);
        paid.set(ITEM_TYPE::RADIATION_TOKEN, id);
        d.add(id, BuildingStateData(1, BUILDING_UNLOCK_STATE::LOCKED, paid, {}, VisualStyle::Regular));
    }
    return BuildingSavedData(d);
}

// The choice is made at compile time, so only the matching return is compiled for R. The last
// branch takes every type not named above it, so a new record type needs its own branch before
// that one.
template <class R> R sample() {
    if constexpr (std::is_same_v<R, PreferenceData>) return PreferenceData();
    else if constexpr (std::is_same_v<R, EconomyData>) return EconomyData(1000000, 1000, 1000, 1000);
    else if constexpr (std::is_same_v<R, PlayerData>) return samplePlayer();
    else if constexpr (std::is_same_v<R, SkillTreeSavedData>) return sampleSkillTree();
    else if constexpr (std::is_same_v<R, ChestData>) return sampleChests();
    else if constexpr (std::is_same_v<R, GameMetaData>) return sampleGameMeta();
    else return sampleBuildings();
}

template <class R> void BM_Encode(benchmark::State& state) {
    const R record = sample<R>();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = save::encode(record);
        // Overwritten on each pass, so the counter below reports the size of the last encoding.
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

template <class R> void BM_Decode(benchmark::State& state) {
    const auto bytes = save::encode(sample<R>());
    for (auto _ : state) {
        auto record = save::decode<R>(bytes);
        benchmark::DoNotOptimize(record);
    }
}

// PS_BENCH_SAVE_DIR picks the file system to measure on (default: the temp folder).
std::string benchFolder() {
    const char* base = std::getenv("PS_BENCH_SAVE_DIR");
    // mkdtemp() replaces the six X characters in place, so the pattern must be a writable string;
    // the returned name is copied out before the pattern goes away.
    std::string pattern = (std::filesystem::path(base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
                           "ps-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data());
}

// The file-system part alone: the same bytes to a temporary file and renamed over.
void BM_ReplaceFileOnly(benchmark::State& state) {
    const std::string folder = benchFolder();
    // Encoded before the loop, so the figure can be set against a whole save of the same player
    // record.
    const auto bytes = save::encode(samplePlayer());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::replaceFile(engine::systemFileSystem(), folder, "playerdata.dat", bytes, false));
    std::filesystem::remove_all(folder);
}

template <class R> void BM_WholeSave(benchmark::State& state) {
    const std::string folder = benchFolder();
    save::SaveStore store(folder);
    // Arg(0) turns flushing off and Arg(1) turns it on. It is set before the loop, so one run
    // never mixes the two.
    store.setFlush(state.range(0) != 0);
    const R record = sample<R>();
    for (auto _ : state) benchmark::DoNotOptimize(store.save(record));
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_Encode, PreferenceData);
BENCHMARK_TEMPLATE(BM_Decode, PreferenceData);
BENCHMARK_TEMPLATE(BM_Encode, EconomyData);
BENCHMARK_TEMPLATE(BM_Decode, EconomyData);
BENCHMARK_TEMPLATE(BM_Encode, PlayerData);
BENCHMARK_TEMPLATE(BM_Decode, PlayerData);
BENCHMARK_TEMPLATE(BM_Encode, SkillTreeSavedData);
BENCHMARK_TEMPLATE(BM_Decode, SkillTreeSavedData);
BENCHMARK_TEMPLATE(BM_Encode, ChestData);
BENCHMARK_TEMPLATE(BM_Decode, ChestData);
BENCHMARK_TEMPLATE(BM_Encode, GameMetaData);
BENCHMARK_TEMPLATE(BM_Decode, GameMetaData);
BENCHMARK_TEMPLATE(BM_Encode, BuildingSavedData);
BENCHMARK_TEMPLATE(BM_Decode, BuildingSavedData);
// Argument: 0 = no flush, 1 = flush file and folder to storage.
BENCHMARK(BM_ReplaceFileOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WholeSave, PlayerData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WholeSave, BuildingSavedData)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
