// A short, small run of the heavy-fight benchmark's scene, so a change to
// the scene, the templates or the fight that breaks the benchmark shows in
// the test run: the bases fill the fight with units, the shots keep flying
// and kill them through the real damage path, and the hero and the payload
// fire. No timing here: the benchmark measures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/support/heavy_fight.h"

TEST(HeavyFightSmoke, TheFightFillsHoldsAndKills) {
    const auto saves = std::filesystem::temp_directory_path() / ("heavy-fight-smoke-" + std::to_string(::getpid()));
    bench_support::HeavyFightSize size;
    size.units = 60;
    size.bases = 4;
    size.projectiles = 40;
    bench_support::HeavyFight fight(size, saves);
    for (int frame = 0; frame < 60 * 20; ++frame) fight.step();
    EXPECT_EQ(fight.bases(), 4);
    EXPECT_GE(fight.units(), 40);
    EXPECT_LE(fight.units(), 70);
    EXPECT_GE(fight.shotsInFlight(), 30);
    EXPECT_GT(fight.kills(), 20);
    EXPECT_GT(fight.heroShots(), 0);
    EXPECT_GT(fight.payloadShots(), 0);
}
