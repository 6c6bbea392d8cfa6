// What one game-manager change costs: every change rewrites its file at
// once, and a coin reward pays out icon by icon (one economy save each), so
// these are the figures a burst of pickups multiplies.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/static_reset.h"
#include "game/core/game_manager.h"
#include "game/core/save/save_load_manager.h"

namespace {

// A started game on a temporary data folder.
class Game {
public:
    explicit Game(bool flush) {
        engine::resetStatics();
        std::string pattern = (std::filesystem::temp_directory_path() / "ps-bench-gm-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        engine::setDataFolderOverride(folder_);
        SaveLoadManager::SetDataFolder(folder_);
        SaveLoadManager::Store()->setFlush(flush);
        engine_ = std::make_unique<engine::Engine>();
        manager = &engine_->createObject("GameManager").addComponent<GameManager>();
    }
    ~Game() {
        engine_.reset();
        SaveLoadManager::Reset();
        engine::resetStatics();
        std::filesystem::remove_all(folder_);
    }
    GameManager* manager = nullptr;

private:
    std::string folder_;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_UpdateCoinAmount(benchmark::State& state) {
    Game game(state.range(0) != 0);
    for (auto _ : state) game.manager->UpdateCoinAmount(1);
    benchmark::DoNotOptimize(game.manager->GetCoinAmount());
}
BENCHMARK(BM_UpdateCoinAmount)->ArgName("flush")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A typical area reward: coins, experience, two fragments (four saves, one
// of them the player file) and a chest that finds no free slot.
void BM_GrantAreaReward(benchmark::State& state) {
    Game game(false);
    for (int slot = 0; slot < 3; ++slot)
        game.manager->AddNewChest(Chest("chest-" + std::to_string(slot), slot, CHEST_TYPE::SMALL, false));
    const std::vector<RewardTypeAndAmount> reward = {{REWARD_TYPE::COIN, 250},
                                                     {REWARD_TYPE::XP, 40},
                                                     {REWARD_TYPE::PLAYER_FRAGMENT, 5},
                                                     {REWARD_TYPE::WEAPON_FRAGMENT, 5},
                                                     {REWARD_TYPE::CHEST, 1}};
    for (auto _ : state) game.manager->GrantReward(reward, CHEST_TYPE::MEDIUM);
    benchmark::DoNotOptimize(game.manager->GetCoinAmount());
}
BENCHMARK(BM_GrantAreaReward)->Unit(benchmark::kMicrosecond);

}  // namespace
