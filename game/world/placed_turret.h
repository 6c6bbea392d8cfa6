#pragma once
// A turret as its pads see it. The turret itself (its targeting and firing)
// lives with the fight; the unlock pad places one and the upgrade pad raises
// its level through these calls. Also what the unlock popup builds through
// the pad, and what the run's report lists.
#include <cstdint>

#include "game/core/data/data_records.h"

class PlacedTurret {
public:
    virtual ~PlacedTurret() = default;
    // Stores the kind and the pad it stands on, shows level 1 and gives the
    // upgrade pad its first price. The turret is not active yet.
    virtual void SetSpawnData(const TurretSpawnData& data, std::int32_t turretId,
                              const TurretUnlockAreaData& turretUnlockAreaData) = 0;
    // The landing: drop, punch, effects; active 0.5 s after it has landed.
    virtual void OnTurretSpawned() = 0;
    // A turret brought back from the building table: at `level` at once,
    // active, its upgrade pad owing `paidTowardsNext` less than the price.
    virtual void RestoreAtLevel(std::int32_t level, std::int32_t paidTowardsNext) = 0;
    virtual void UpgradeTurret() = 0;
    virtual bool CanUpgradeFurther() const = 0;
    virtual std::int32_t CurrentLevel() const = 0;
    virtual TURRET_TYPE Kind() const = 0;
};
