#pragma once
// The one adapter through which the data formulas read the player's live
// progress: the game manager's records at the moment of each call (the
// hero's upgrade level for health and speed, the weapons' ranks and levels
// for damage and range, the skill levels of the payload and the power-ups).
// Nothing copies the records, so an upgrade bought a moment ago is seen at
// once. Without a game manager (tools, tests of a bare scene) it answers as
// a new player would.
#include "game/core/data/game_progress.h"

class IGameManager;

class LiveProgress final : public GameProgress {
public:
    // The adapter over whatever game manager is live.
    static const LiveProgress& Get();

    std::int32_t currentWorldId() const override;
    std::int32_t currentAreaId() const override;
    std::int32_t upgradeLevel() const override;
    std::optional<WeaponProgress> weaponProgress(std::int32_t weaponId) const override;
    std::int32_t skillAttributeLevel(SKILL_TREE_ATTRIBUTE_TYPE attribute) const override;

private:
    static IGameManager* manager();
};
