// A generator paid open in an earlier run stands with its dome up when the
// game starts again. The hero who walks from the camp through the toxic
// border into that dome meets the dome before the border (it already
// covers the border): it must still be safe in there, as in the run that
// paid it.
#include "scripted_run_support.h"

namespace {

namespace fs = std::filesystem;

class GeneratorRestartTest : public scripted_run::ScriptedRunTest {
protected:
    GeneratorRestartTest() : ScriptedRunTest("generator-restart") {}
};

TEST_F(GeneratorRestartTest, ADomeOpenedInAnEarlierRunKeepsTheHeroSafeAfterARestart) {
    // The camp's coins, the attack pad, the generator's pad, then under the
    // dome by zone 1's base.
    const fs::path script = folder_ / "zone1.jsonl";
    const std::int64_t atBase =
        scripted_run::writeRoute(script, {0.0f, -5.0f}, {{-3, -2, 0}, {7, 12, 0}, {0, 10.5f, 3}, {8.5f, 25, 3}, {7.0f, 28.5f, 0}});
    const nlohmann::json paid = run(atBase + 30, script);
    ASSERT_EQ(paid.at("buildings").at("101").at("state"), "OPEN") << "the generator was paid";

    // The same walk in a new run: the dome is up before the hero arrives.
    const nlohmann::json again = run(atBase + 60 * 15, script);
    EXPECT_TRUE(again.at("hero").at("alive").get<bool>());
    EXPECT_EQ(again.at("hero").at("health"), 100.0) << "the toxic air got through the dome";
}

}  // namespace
