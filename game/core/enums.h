/*
 * Defines the enumerations shared across the game and the compile-time tables that translate
 * between a value, its number and its name. Each EnumInfo specialisation supplies a type name, a
 * first value and a name list, and the generic helpers at the end work from these three alone.
 * They find a name by subtracting the first value from the number, so the values of an enumeration
 * must be consecutive and its names in the same order. The last part passes the type names on to
 * the engine's field naming through a concept that accepts only enumerations with such a table.
 */
#pragma once
// The game's shared vocabulary. Every value is fixed: several of these are
// stored by number in the save files and in the authored data, and some by
// type name too, so neither values nor names may change.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// Each enumeration has an EnumInfo specialisation with its value names in
// value order (the first value is EnumInfo::first), used by the save files,
// the data loader and the tools. enumName/enumFromName read it.
template <class E> struct EnumInfo;

// The two carried resources; saved by number and by type name.
enum class ITEM_TYPE : std::int32_t { COIN = 0, RADIATION_TOKEN = 1 };
// The array size must equal the number of values. Too many names fail to compile, but too few
// compile and leave empty names at the end.
template <> struct EnumInfo<ITEM_TYPE> {
    static constexpr std::string_view typeName = "ITEM_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 2> names = {"COIN", "RADIATION_TOKEN"};
};

// A new value belongs at the end, with its name added to the table below. Inserting one in the
// middle would shift the numbers after it.
enum class BUILDING_TYPE : std::int32_t { TURRET = 0, GENERATOR = 1, PLAYER_BASE = 2, ENEMY_BASE = 3 };
template <> struct EnumInfo<BUILDING_TYPE> {
    static constexpr std::string_view typeName = "BUILDING_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 4> names = {"TURRET", "GENERATOR", "PLAYER_BASE", "ENEMY_BASE"};
};

// Saved.
enum class BUILDING_UNLOCK_STATE : std::int32_t { DEPENDENT_LOCKED = 0, LOCKED = 1, OPEN = 2 };
// The names run from most to least restricted. A value-initialised state is 0, DEPENDENT_LOCKED,
// so a building does not become OPEN by default.
template <> struct EnumInfo<BUILDING_UNLOCK_STATE> {
    static constexpr std::string_view typeName = "BUILDING_UNLOCK_STATE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 3> names = {"DEPENDENT_LOCKED", "LOCKED", "OPEN"};
};

// The seven values fill 0 to 6 without a gap, which enumIsDeclared relies on when it checks only
// the two ends of the range.
enum class BUILDING_AREA_TYPE : std::int32_t { DROP_AREA = 0, COLLECT_AREA = 1, UNLOCK_AREA = 2, UPGRADE_AREA = 3, TOXIC_AREA = 4, INTERACTION_AREA = 5, ATTACK_AREA = 6 };
template <> struct EnumInfo<BUILDING_AREA_TYPE> {
    static constexpr std::string_view typeName = "BUILDING_AREA_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 7> names = {"DROP_AREA", "COLLECT_AREA", "UNLOCK_AREA", "UPGRADE_AREA", "TOXIC_AREA", "INTERACTION_AREA", "ATTACK_AREA"};
};

// Saved.
enum class VisualStyle : std::int32_t { Regular = 0, Premium = 1 };
// These names are in mixed case, unlike most above, and enumFromName compares exactly: "Regular"
// is found, "REGULAR" is not.
template <> struct EnumInfo<VisualStyle> {
    static constexpr std::string_view typeName = "VisualStyle";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 2> names = {"Regular", "Premium"};
};

// The value names must be repeated letter for letter in the table, because the compiler does not
// compare the two lists.
enum class VisualAnimationStyle : std::int32_t { ScalingUpDown = 0, MoveUpDown = 1 };
template <> struct EnumInfo<VisualAnimationStyle> {
    static constexpr std::string_view typeName = "VisualAnimationStyle";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 2> names = {"ScalingUpDown", "MoveUpDown"};
};

// NONE marks the absence of a turret.
enum class TURRET_TYPE : std::int32_t { CANNON = 0, MACHINE_GUN = 1, MISSILE = 2, AIR_CANNON = 3, INFERNO = 4, PLASMA = 5, MORTAR = 6, NONE = 7 };
// NONE is a declared value like the others, so enumCount gives 8 and enumIsDeclared accepts 7. A
// loop over real turrets must leave it out. A value-initialised type is CANNON, not NONE, so
// absence has to be set explicitly.
template <> struct EnumInfo<TURRET_TYPE> {
    static constexpr std::string_view typeName = "TURRET_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 8> names = {"CANNON", "MACHINE_GUN", "MISSILE", "AIR_CANNON", "INFERNO", "PLASMA", "MORTAR", "NONE"};
};

// The names are lower case here, and a look-up by name must use them in that form.
enum class PlayerState : std::int32_t { idle = 0, walk = 1, shoot = 2, death = 3 };
template <> struct EnumInfo<PlayerState> {
    static constexpr std::string_view typeName = "PlayerState";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 4> names = {"idle", "walk", "shoot", "death"};
};

// Being a scoped enumeration, this does not convert to a number by itself; toInt makes the
// conversion explicit.
enum class EnemyType : std::int32_t { Melee = 0, Guard = 1, Ranged = 2 };
template <> struct EnumInfo<EnemyType> {
    static constexpr std::string_view typeName = "EnemyType";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 3> names = {"Melee", "Guard", "Ranged"};
};

// This is separate from EnemyType, so the kind of enemy and where it acts can be combined freely.
enum class EnemyActionArea : std::int32_t { GROUND = 0, AIR = 1 };
template <> struct EnumInfo<EnemyActionArea> {
    static constexpr std::string_view typeName = "EnemyActionArea";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 2> names = {"GROUND", "AIR"};
};

// Declared inside Zombie in the original design; kept at namespace scope and aliased there.
enum class WalkStyle : std::int32_t { Normal = 0, Aggresive = 1 };
// The spelling "Aggresive" is the one that look-ups match. The table and the enumerator must keep
// it together, since a corrected spelling in data would not be found.
template <> struct EnumInfo<WalkStyle> {
    static constexpr std::string_view typeName = "WalkStyle";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 2> names = {"Normal", "Aggresive"};
};

// PowerupData picks skill attributes and display names by switching on this type, with DRONE
// handled by the default branch.
enum class POWERUP_TYPE : std::int32_t { DRONE = 0, ARTILLERY = 1, FRENZY_GRANADE = 2 };
template <> struct EnumInfo<POWERUP_TYPE> {
    static constexpr std::string_view typeName = "POWERUP_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 3> names = {"DRONE", "ARTILLERY", "FRENZY_GRANADE"};
};

// Saved.
enum class WEAPON_RANK : std::int32_t { COMMON = 0, RARE = 1, EPIC = 2, LEGENDARY = 3 };
// The order carries meaning: the weapon formulas subtract ranks to count steps and add 1 to reach
// the next. A new rank above LEGENDARY would also have to become the top rank used there.
template <> struct EnumInfo<WEAPON_RANK> {
    static constexpr std::string_view typeName = "WEAPON_RANK";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 4> names = {"COMMON", "RARE", "EPIC", "LEGENDARY"};
};

// Saved.
enum class SKILL_TREE_TYPE : std::int32_t { PAYLOAD = 0, POWERUP = 1 };
// Both names also occur as parts of other enumerations' names, but each table is searched on its
// own, so they cannot be confused.
template <> struct EnumInfo<SKILL_TREE_TYPE> {
    static constexpr std::string_view typeName = "SKILL_TREE_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 2> names = {"PAYLOAD", "POWERUP"};
};

// Saved.
enum class SKILL_TREE_ATTRIBUTE_TYPE : std::int32_t { DRONE_DAMAGE = 0, DRONE_REFRESH_TIME = 1, ARTILLERY_DAMAGE = 2, ARTILLERY_REFRESH_TIME = 3, FRENZY_GRANADE_DAMAGE = 4, FRENZY_GRANADE_REFRESH_TIME = 5, PAYLOAD_HEALTH = 6, PAYLOAD_DAMAGE = 7, PAYLOAD_HEALTH_REGEN = 8 };
// Values 0 to 5 hold damage and refresh time for each power-up, in POWERUP_TYPE order; 6 to 8
// belong to the payload. PowerupData maps them with a switch rather than by arithmetic.
template <> struct EnumInfo<SKILL_TREE_ATTRIBUTE_TYPE> {
    static constexpr std::string_view typeName = "SKILL_TREE_ATTRIBUTE_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 9> names = {"DRONE_DAMAGE", "DRONE_REFRESH_TIME", "ARTILLERY_DAMAGE", "ARTILLERY_REFRESH_TIME", "FRENZY_GRANADE_DAMAGE", "FRENZY_GRANADE_REFRESH_TIME", "PAYLOAD_HEALTH", "PAYLOAD_DAMAGE", "PAYLOAD_HEALTH_REGEN"};
};

// Saved; NONE marks the absence of a chest.
enum class CHEST_TYPE : std::int32_t { SMALL = 0, MEDIUM = 1, LARGE = 2, NONE = 3 };
// As with TURRET_TYPE, NONE is included in the count, so enumCount gives 4 for three real chests.
template <> struct EnumInfo<CHEST_TYPE> {
    static constexpr std::string_view typeName = "CHEST_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 4> names = {"SMALL", "MEDIUM", "LARGE", "NONE"};
};

// COIN and RADIATION_TOKEN have the same numbers as in ITEM_TYPE, but the types are distinct and
// the later values have no counterpart there. RewardData::CoinAmount searches for COIN.
enum class REWARD_TYPE : std::int32_t { COIN = 0, RADIATION_TOKEN = 1, XP = 2, PLAYER_FRAGMENT = 3, WEAPON_FRAGMENT = 4, CHEST = 5 };
template <> struct EnumInfo<REWARD_TYPE> {
    static constexpr std::string_view typeName = "REWARD_TYPE";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 6> names = {"COIN", "RADIATION_TOKEN", "XP", "PLAYER_FRAGMENT", "WEAPON_FRAGMENT", "CHEST"};
};

// Saved.
enum class NotificationType : std::int32_t { GAME_SIX_HOUR = 0, GAME_TWENTY_FOUR_HOUR = 1, SIX_HOUR_PLAYER_FRAGMENT = 2, CHEST_OPEN_SCHEDULE_SLOT_ONE = 3, CHEST_OPEN_SCHEDULE_SLOT_TWO = 4, CHEST_OPEN_SCHEDULE_SLOT_THREE = 5, CHEST_TWENTY_FOUR_HOUR = 6 };
// The three chest slots hold the consecutive values 3 to 5, so a value inserted among them would
// move the later ones.
template <> struct EnumInfo<NotificationType> {
    static constexpr std::string_view typeName = "NotificationType";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 7> names = {"GAME_SIX_HOUR", "GAME_TWENTY_FOUR_HOUR", "SIX_HOUR_PLAYER_FRAGMENT", "CHEST_OPEN_SCHEDULE_SLOT_ONE", "CHEST_OPEN_SCHEDULE_SLOT_TWO", "CHEST_OPEN_SCHEDULE_SLOT_THREE", "CHEST_TWENTY_FOUR_HOUR"};
};

// Build indices; world n is scene n + 2.
enum class SCENES : std::int32_t { LOADING = 1, MAIN_MENU = 2, WORLD_1 = 3, WORLD_2 = 4, WORLD_3 = 5, WORLD_4 = 6 };
// This is the only table that does not start at 0. Number 4 reads names[4 - 1], "WORLD_2", and 0
// is not a declared scene, so a value-initialised SCENES has no name.
template <> struct EnumInfo<SCENES> {
    static constexpr std::string_view typeName = "SCENES";
    static constexpr std::int32_t first = 1;
    static constexpr std::array<std::string_view, 6> names = {"LOADING", "MAIN_MENU", "WORLD_1", "WORLD_2", "WORLD_3", "WORLD_4"};
};

// The values are consecutive from 0, so they can be walked with enumCount as the limit.
enum class UI_VIEW : std::int32_t { SHOP = 0, PLAYER = 1, BATTLE = 2, WEAPON = 3, SKILL = 4 };
template <> struct EnumInfo<UI_VIEW> {
    static constexpr std::string_view typeName = "UI_VIEW";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 5> names = {"SHOP", "PLAYER", "BATTLE", "WEAPON", "SKILL"};
};

enum class PopUpMenuTypes : std::int32_t { GunUpgradeMenu = 0, PlayerUpgradeMenu = 1, ShopMenu = 2, PauseMenu = 3, ChestPopUp = 4, SkillPanel = 5, TurretUnlockPopUp = 6, GunRankUpPopUp = 7 };
// The names keep the enumerators' mixed endings, some Menu, some PopUp and one Panel, so a name
// cannot be built from a common pattern.
template <> struct EnumInfo<PopUpMenuTypes> {
    static constexpr std::string_view typeName = "PopUpMenuTypes";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 8> names = {"GunUpgradeMenu", "PlayerUpgradeMenu", "ShopMenu", "PauseMenu", "ChestPopUp", "SkillPanel", "TurretUnlockPopUp", "GunRankUpPopUp"};
};

// The steps of the chest-opening popup (ChestRewardPopup::State).
enum class ChestPopupState : std::int32_t { ChestClosed = 0, RewardShowing = 1, AllRewardShowing = 2, End = 3 };
// The table names the steps but does not enforce their order; any value can be assigned at any
// time.
template <> struct EnumInfo<ChestPopupState> {
    static constexpr std::string_view typeName = "ChestPopupState";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 4> names = {"ChestClosed", "RewardShowing", "AllRewardShowing", "End"};
};

// The 44 sound effects, 0 to 43.
enum class Sound : std::int32_t { ButtonClick = 0, Pistol = 1, Rifle1 = 2, Rifle2 = 3, Rifle3 = 4, Rifle4 = 5, Shotgun = 6, GunEquip = 7, Upgrade = 8, ForceField = 9, Win = 10, Lost = 11, TurretUnlockUpgrade = 12, CoinOrTokenDrop = 13, CoinOrTokenCollect = 14, GeneratorShock = 15, GeneratorForceField = 16, GeneratorForceFieldClose = 17, PlayerBaseDestroy = 18, EnemyBaseDestroy = 19, FightStart = 20, FightWin = 21, PlayerDeath = 22, ToxicDamage = 23, LaserGateRemove = 24, PlayerHit = 25, ForceFieldClose = 26, Heal = 27, TutorialShow = 28, PowerDraw = 29, LaserShot = 30, GunUpgrade = 31, ErrorAlert = 32, GunRankup = 33, FlyObjectDrop = 34, FreeStuffCollect = 35, FreeChestGiven = 36, ChestOpen = 37, ChestReward = 38, Frenzy = 39, Alert = 40, FrenzyGrenade = 41, FrenzyDrop = 42, DroneShooting = 43 };
// With this many entries a name swapped in the table is easy to miss, and it would compile while
// giving two sounds each other's names. Note "FrenzyGrenade" here beside FRENZY_GRANADE in the
// other enumerations.
template <> struct EnumInfo<Sound> {
    static constexpr std::string_view typeName = "Sound";
    static constexpr std::int32_t first = 0;
    static constexpr std::array<std::string_view, 44> names = {"ButtonClick", "Pistol", "Rifle1", "Rifle2", "Rifle3", "Rifle4", "Shotgun", "GunEquip", "Upgrade", "ForceField", "Win", "Lost", "TurretUnlockUpgrade", "CoinOrTokenDrop", "CoinOrTokenCollect", "GeneratorShock", "GeneratorForceField", "GeneratorForceFieldClose", "PlayerBaseDestroy", "EnemyBaseDestroy", "FightStart", "FightWin", "PlayerDeath", "ToxicDamage", "LaserGateRemove", "PlayerHit", "ForceFieldClose", "Heal", "TutorialShow", "PowerDraw", "LaserShot", "GunUpgrade", "ErrorAlert", "GunRankup", "FlyObjectDrop", "FreeStuffCollect", "FreeChestGiven", "ChestOpen", "ChestReward", "Frenzy", "Alert", "FrenzyGrenade", "FrenzyDrop", "DroneShooting"};
};


// The count is cast to a signed type so that it can be compared with raw numbers, which may be
// negative.
template <class E> constexpr std::int32_t enumCount() { return static_cast<std::int32_t>(EnumInfo<E>::names.size()); }

// True when the raw number is one of the enumeration's declared values.
template <class E> constexpr bool enumIsDeclared(std::int32_t raw) {
    // The range is half open: SCENES accepts 1 to 6 because 1 + 6 = 7 is excluded. Only the ends
    // are tested, so a gap between values would go unnoticed.
    return raw >= EnumInfo<E>::first && raw < EnumInfo<E>::first + enumCount<E>();
}

// The value's name, or an empty view for a number outside the declared range.
template <class E> constexpr std::string_view enumName(E value) {
    const auto raw = static_cast<std::int32_t>(value);
    // The range check comes first because the index is unsigned: a number below the first value
    // would otherwise wrap to a huge index.
    return enumIsDeclared<E>(raw) ? EnumInfo<E>::names[static_cast<std::size_t>(raw - EnumInfo<E>::first)] : std::string_view{};
}

// Searches the table in order for an exact, case-sensitive match and adds its position to the
// first value: "WORLD_2" is at position 3, so it gives 1 + 3 = 4. An unknown name gives nullopt,
// which callers must handle apart from value 0.
template <class E> constexpr std::optional<E> enumFromName(std::string_view name) {
    for (std::size_t i = 0; i < EnumInfo<E>::names.size(); ++i) {
        if (EnumInfo<E>::names[i] == name) return static_cast<E>(EnumInfo<E>::first + static_cast<std::int32_t>(i));
    }
    return std::nullopt;
}

// No range check is made, so an undeclared value passes through as its number.
template <class E> constexpr std::int32_t toInt(E value) { return static_cast<std::int32_t>(value); }

namespace engine {
// The template has to be declared in its own namespace before it can be specialised below.
template <class E> struct EnumFieldName;
}  // namespace engine

// EnumInfo has no general definition, so for a type without a specialisation this is simply false
// rather than an error. The specialisation must come before the first check of its type.
template <class E> concept HasEnumInfo = requires { EnumInfo<E>::typeName; EnumInfo<E>::names; };

// Fields of any enumeration here are written by value name in scene files.
template <class E> requires HasEnumInfo<E> struct engine::EnumFieldName<E> {
    // This is the type's name, not a value's, so renaming typeName in a table changes what the
    // engine sees.
    static constexpr std::string_view name = EnumInfo<E>::typeName;
};
