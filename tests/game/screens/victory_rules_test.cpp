// The victory screen's numbers and choices, apart from its animation.
#include <gtest/gtest.h>

#include <vector>

#include "game/screens/victory_rules.h"

namespace {

using namespace victory_rules;

// Checks the victory screen's rules as plain functions: values go in, and lists, flags or chest
// sizes come out, with no engine, scene or save behind them. Most tests walk a table of cases and
// name the current one in the failure trace. The unlock test builds small records with the helpers
// above it and passes them to Announcements together with a zone, a world and the final-zone flag.
TEST(VictoryRules, TheCountUpGoesInFiftiesWithTheRemainderLast) {
    // An exact multiple of fifty ends on the total once, with no extra step for an empty
    // remainder.
    EXPECT_EQ(CountUpSteps(550), (std::vector<std::int32_t>{50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550}));
    EXPECT_EQ(CountUpSteps(130), (std::vector<std::int32_t>{50, 100, 130}));
    EXPECT_EQ(CountUpSteps(30), (std::vector<std::int32_t>{30}));
    EXPECT_TRUE(CountUpSteps(0).empty());
    EXPECT_TRUE(CountUpSteps(-5).empty());
}

TEST(VictoryRules, TokensOverTheCapBecomeOneCoinFlightPerStartedHundred) {
    struct Case {
        std::int32_t collected, kept;
        std::vector<std::int32_t> after;
    };
    // Each entry is what remains after a flight, and the last flight stops at the kept amount: 550
    // goes to 450 and 350, then drops just 50 to 300. At or under the cap nothing flies.
    const Case cases[] = {
        {550, 300, {450, 350, 300}},  // three flights, 12 coins
        {301, 300, {300}},            // one token over is a whole flight
        {400, 300, {300}},
        {300, 300, {}},
        {120, 300, {}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.collected) + " over " + std::to_string(c.kept));
        const std::vector<std::int32_t> after = ConversionSteps(c.collected, c.kept);
        EXPECT_EQ(after, c.after);
        // Adding 99 before the division rounds up: for 550 over 300, 349 / 100 gives 3 flights of
        // 4 coins, and for 301 over 300, 100 / 100 gives 1.
        EXPECT_EQ(static_cast<std::int32_t>(after.size()) * kCoinsPerFlight,
                  c.after.empty() ? 0 : ((c.collected - c.kept + 99) / 100) * 4);
    }
}

// The upper bounds are inclusive: 0 to 70 are 71 small rolls, 71 to 90 are 20 medium ones and 91
// to 99 are 9 large ones.
TEST(VictoryRules, ChestSizeRollBoundaries) {
    EXPECT_EQ(ChestForRoll(0), CHEST_TYPE::SMALL);
    EXPECT_EQ(ChestForRoll(70), CHEST_TYPE::SMALL);
    EXPECT_EQ(ChestForRoll(71), CHEST_TYPE::MEDIUM);
    EXPECT_EQ(ChestForRoll(90), CHEST_TYPE::MEDIUM);
    EXPECT_EQ(ChestForRoll(91), CHEST_TYPE::LARGE);
    EXPECT_EQ(ChestForRoll(99), CHEST_TYPE::LARGE);
}

TEST(VictoryRules, TheWeaponExitAndThePayloadDriveFollowTheWorldAndTheFinalZone) {
    struct Case {
        std::int32_t world;
        bool last, weaponButton, payloadMoves;
    };
    // The weapon button needs both a world after the first and a zone that is not final; the
    // payload depends on the final zone alone.
    const Case cases[] = {{1, false, false, true}, {1, true, false, false}, {2, false, true, true}, {2, true, false, false},
                          {4, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("world " + std::to_string(c.world) + (c.last ? " final zone" : ""));
        EXPECT_EQ(ShowsWeaponButton(c.world, c.last), c.weaponButton);
        EXPECT_EQ(MovesPayload(c.last), c.payloadMoves);
    }
}

// The name is made from the id, so the expected lists can tell which record was announced.
ShooterData weapon(std::int32_t id, std::int32_t world, std::int32_t area) {
    ShooterData w;
    w.weaponId = id;
    w.weaponName = "W" + std::to_string(id);
    w._unlockWorldId = world;
    w._unlockAreaId = area;
    return w;
}
// Sets no name: the one expected in the announcements, such as "Cannon", has to come from the
// type.
TurretSpawnData turret(TURRET_TYPE type, std::int32_t world, std::int32_t area) {
    TurretSpawnData t;
    t.turretType = type;
    t.unlockWorldId = world;
    t.unlockAreaId = area;
    return t;
}
PowerupData powerup(POWERUP_TYPE type, std::int32_t world, std::int32_t area) {
    PowerupData p;
    p._powerupType = type;
    p._requiredUnlockWorldId = world;
    p._requiredUnlockAreaId = area;
    return p;
}

TEST(VictoryRules, UnlockAnnouncements) {
    const std::vector<ShooterData> weapons = {weapon(1, 1, 1), weapon(2, 1, 2), weapon(3, 2, 3), weapon(4, 2, 6),
                                              weapon(5, 2, 7)};
    const std::vector<TurretSpawnData> turrets = {turret(TURRET_TYPE::CANNON, 1, 2), turret(TURRET_TYPE::MORTAR, 1, 7),
                                                  turret(TURRET_TYPE::PLASMA, 2, 4)};
    const std::vector<PowerupData> powerups = {powerup(POWERUP_TYPE::DRONE, 1, 3),
                                               powerup(POWERUP_TYPE::ARTILLERY, 1, 7)};
    struct Case {
        const char* name;
        std::int32_t n, world;
        bool last;
        std::vector<std::string> expected;  // names in order
    };
    // Weapons match the zone itself, turrets and power-ups the next one: zone 2 of world 1 gives
    // W2 from area 2 and the drone from area 3. In the final zone 6 of world 2, area 7 also
    // counts, for this world's weapons and for the turrets and power-ups of world 1.
    const Case cases[] = {
        {"zone 1: the second rule needs n >= 2, the next zone's turret", 1, 1, false, {"Cannon"}},
        {"zone 2 of world 1: its own weapon, the drone for zone 3", 2, 1, false, {"W2", "Drone"}},
        {"zone 3 of world 2: its weapon, the plasma turret for zone 4", 3, 2, false, {"W3", "Plasma"}},
        {"world 2's final zone 6: weapons of n and n + 1 of this world, carried turret and power-up of world 1",
         6, 2, true, {"W4", "W5", "Mortar", "Artillery"}},
        {"the same zone when it is not final: no carried items", 6, 2, false, {"W4"}},
        {"nothing for this zone", 4, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (const Announcement& a : Announcements(weapons, turrets, powerups, c.n, c.world, c.last)) names.push_back(a.name);
        // Compares whole lists, so order counts too: weapons first, then turrets, then power-ups.
        EXPECT_EQ(names, c.expected);
    }
    const auto kinds = Announcements(weapons, turrets, powerups, 6, 2, true);
    // Stops the test on a wrong size, since the lines below index up to 3.
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_STREQ(kinds[0].indicator(), "Weapon");
    EXPECT_EQ(kinds[0].weaponId, 4);
    EXPECT_STREQ(kinds[2].indicator(), "Turret");
    EXPECT_EQ(kinds[2].turretType, TURRET_TYPE::MORTAR);
    EXPECT_STREQ(kinds[3].indicator(), "Powerup");
}

}  // namespace
