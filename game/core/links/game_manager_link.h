#pragma once
// The game manager's operations that the world calls (coins, tokens, the
// player record, world completion). The game manager component implements
// this; GameManagerLink::Get() finds it, and every caller treats "none" as
// "do nothing", so a world scene runs (and is tested) without one.
#include <cstdint>

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "game/core/save/save_records.h"

class IGameManager {
public:
    virtual ~IGameManager() = default;
    virtual PlayerData& GetPlayerData() = 0;
    virtual void SavePlayerData(const PlayerData& playerData) = 0;
    virtual std::int32_t GetCoinAmount() const = 0;
    virtual void UpdateCoinAmount(std::int32_t coinAmount) = 0;
    virtual std::int32_t GetRadiationTokenAmount() const = 0;
    virtual void UpdateRadiationAmountTemp(std::int32_t amount) = 0;
    // Adds to the live token count without refreshing the HUD, which
    // ShowRadiationAmountInUI does later (a pick-up counts when it lands).
    virtual void UpdateRadiationAmountWithoutUI(std::int32_t amount) { UpdateRadiationAmountTemp(amount); }
    virtual void ShowRadiationAmountInUI() {}
    virtual void SaveRadiationToken(std::int32_t amount) = 0;
    virtual void OnWorldComplete() = 0;
    // The public field `isWorldComplete`.
    virtual bool GetIsWorldComplete() const = 0;
    virtual void SetIsWorldComplete(bool complete) = 0;
    // The skill tree's level of one attribute (1 when never raised).
    virtual std::int32_t GetSkillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE) const { return 1; }
};

class GameManagerLink {
public:
    // The live game manager (it provides IGameManager in its awake), or nullptr.
    static IGameManager* Get() { return engine::findLink<IGameManager>(); }
};
