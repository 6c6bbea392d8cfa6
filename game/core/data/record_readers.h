/*
 * Declares the overload set that fills the data records from parsed JSON. Every overload takes the
 * Json value, a JsonSpot and the record to fill, and returns a bool. Only the last parameter's
 * type differs, so the type of the object passed as out selects the reader, and calling code can
 * use one function name whichever record it needs.
 */
#pragma once
// One reader per authored record; each reads the record's own field names.
#include "game/core/data/data_records.h"
#include "game/core/data/json_reader.h"

bool readValue(const Json& value, const JsonSpot& spot, WorldAreaValueModifier& out);
bool readValue(const Json& value, const JsonSpot& spot, Reward& out);
bool readValue(const Json& value, const JsonSpot& spot, SkillTreeAtributeData& out);
bool readValue(const Json& value, const JsonSpot& spot, RankUpData& out);
bool readValue(const Json& value, const JsonSpot& spot, EnemySpawnData& out);
bool readValue(const Json& value, const JsonSpot& spot, TurretAttribs& out);
bool readValue(const Json& value, const JsonSpot& spot, WorldAndAreaWiseUnlockAmount& out);
bool readValue(const Json& value, const JsonSpot& spot, RewardTypeAndAmount& out);
bool readValue(const Json& value, const JsonSpot& spot, SkillCellPrices& out);

// The record is passed as a non-const reference, so the caller creates it first and keeps
// ownership. A temporary cannot be passed here.
bool readValue(const Json& value, const JsonSpot& spot, EnemyData& out);
bool readValue(const Json& value, const JsonSpot& spot, EnemyKind& out);
bool readValue(const Json& value, const JsonSpot& spot, PlayerDataSO& out);
bool readValue(const Json& value, const JsonSpot& spot, PayloadData& out);
bool readValue(const Json& value, const JsonSpot& spot, PowerupData& out);
bool readValue(const Json& value, const JsonSpot& spot, ShooterData& out);
bool readValue(const Json& value, const JsonSpot& spot, WaveData& out);
bool readValue(const Json& value, const JsonSpot& spot, EnemyBaseSetup& out);
bool readValue(const Json& value, const JsonSpot& spot, TurretSpawnData& out);
bool readValue(const Json& value, const JsonSpot& spot, TurretUnlockAreaData& out);
bool readValue(const Json& value, const JsonSpot& spot, RewardData& out);
bool readValue(const Json& value, const JsonSpot& spot, WorldRewardList& out);
bool readValue(const Json& value, const JsonSpot& spot, SkillTreeData& out);
