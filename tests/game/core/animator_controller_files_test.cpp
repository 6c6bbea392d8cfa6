// The authored animator controllers: the real files load into the controllers
// the game uses, broken files are reported precisely, and the data checker
// finds weapons that name a controller that is not there.
#include <cctype>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/hash.h"
#include "game/core/data/animator_controller_files.h"
#include "game/core/data/game_database.h"

namespace {

// Tests that need faulty input change parsed documents in memory or write under PS_BINARY_DIR;
// this folder is just handed to the loaders.
const std::filesystem::path kAssets = PS_SOURCE_ASSET_DIR;

// Uses the same hash twice: first to find the layer that has the state, then to find the state's
// index within that layer. The name has to exist in the controller, because EXPECT_GE records a
// failure without leaving the function. The result is a reference, so the controller must stay
// alive while it is used.
const engine::AnimatorState& stateNamed(const engine::AnimatorController& c, std::string_view name) {
    const int layer = c.findLayerOf(engine::animatorHash(name));
    EXPECT_GE(layer, 0) << name;
    return c.layer(layer).states.at(static_cast<std::size_t>(c.findState(layer, engine::animatorHash(name))));
}

TEST(AnimatorControllerFiles, RealControllersCarryTheEventsTheGameListensFor) {
    engine::AnimatorControllerRegistry registry;
    DataCheckReport report;
    loadAnimatorControllers(kAssets, registry, report);
    // A problem in the controller files ends the test here with the full report, instead of
    // showing up later as a puzzling failed lookup.
    ASSERT_TRUE(report.ok()) << report.text();

    const auto hero = registry.find("hero-anims");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->findLayerOf(engine::animatorHash("shoot")), 1);  // the shot plays on layer 1
    const auto pistol = registry.find("pistol-hero-anims");
    ASSERT_NE(pistol, nullptr);
    const engine::AnimatorState& shot = stateNamed(*pistol, "shoot");
    EXPECT_FLOAT_EQ(shot.length, 0.35F);
    // Has to be an ASSERT, because the next lines index events[0].
    ASSERT_EQ(shot.events.size(), 1U);
    EXPECT_EQ(shot.events[0].functionName, "FireAnimationTrigger");
    EXPECT_EQ(shot.events[0].intParameter, 1);
    // States the override set leaves alone come from the hero controller.
    EXPECT_FLOAT_EQ(stateNamed(*pistol, "death").length, stateNamed(*hero, "death").length);
    EXPECT_NE(pistol->findParameter(engine::animatorHash("Blend")), nullptr);

    ASSERT_NE(registry.find("guard-anims"), nullptr);
    // at(0) throws when the state has no events, so such a state fails the test instead of being
    // read past the end.
    EXPECT_EQ(stateNamed(*registry.find("guard-anims"), "Attack Heavy").events.at(0).functionName, "RaiseEvent");
    EXPECT_NE(registry.find("guard-anims")->findParameter(engine::animatorHash("isMoving")), nullptr);
    EXPECT_EQ(stateNamed(*registry.find("zombie-anims"), "Attack Light").events.at(0).functionName, "RaiseEvent");
    const auto& assembly = stateNamed(*registry.find("turret-assembly-anims"), "Assemble");
    // Guards back(), which is undefined on an empty vector. Just the last event is compared, so
    // earlier ones may be added without touching this test.
    ASSERT_FALSE(assembly.events.empty());
    EXPECT_EQ(assembly.events.back().functionName, "ThrowEvent");
    EXPECT_EQ(stateNamed(*registry.find("turret-anims"), "Recoil Left").motion, engine::ProceduralMotion::Shoot);
}

// A row of the table below. The text in what is the failure message and also, with its spaces
// replaced, the name of the test.
struct BrokenCase {
    const char* what;
    const char* document;
    // Written without the closing newline, which the test adds. The comparison is for equality, so
    // a second, unexpected problem fails the case too.
    const char* problem;  // the whole report
};

class BrokenControllerFile : public testing::TestWithParam<BrokenCase> {};

// Builds from documents in memory, so no folder is needed. The map key becomes the file name in
// the report: "broken" is reported as animation/broken.json, which is why each expected text
// starts that way.
TEST_P(BrokenControllerFile, IsReportedWithFileAndPlaceAndLeftOut) {
    std::map<std::string, Json, std::less<>> documents;
    // A good neighbour for the broken document. It is the target of the override cases: "reload"
    // is refused because the states here are just idle and shoot. It must also end up in the
    // registry, which shows that one bad file does not take the others with it.
    documents["base"] = Json::parse(R"({"layers": [{"states": [{"name": "idle", "length": 1, "loop": true},
                                                             {"name": "shoot", "length": 0.3}]}]})");
    documents["broken"] = Json::parse(GetParam().document);
    engine::AnimatorControllerRegistry registry;
    DataCheckReport report;
    buildAnimatorControllers(documents, registry, report);
    EXPECT_EQ(report.text(), std::string(GetParam().problem) + "\n") << GetParam().what;
    EXPECT_FALSE(registry.contains("broken"));
    EXPECT_TRUE(registry.contains("base"));
}

// Places count from 0 and lead to the faulty value: an event at 0.5 s in a clip of 0.3 s is
// reported at /layers/0/states/0/events/0/time. A missing field has no place of its own, so the
// object that lacks it is named, as in "missing length". For a name used twice the second use is
// reported, here the one on layer 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenControllerFile,
    testing::Values(
        BrokenCase{"event after the clip ends",
                   R"({"layers": [{"states": [{"name": "shoot", "length": 0.3, "events": [{"time": 0.5, "function": "Fire"}]}]}]})",
                   "animation/broken.json: /layers/0/states/0/events/0/time: is 0.5 s, outside the clip \"shoot\" of 0.3 s"},
        BrokenCase{"zero length",
                   R"({"layers": [{"states": [{"name": "idle", "length": 0}]}]})",
                   "animation/broken.json: /layers/0/states/0/length: is 0 s; a clip must last longer than 0 seconds"},
        BrokenCase{"missing length",
                   R"({"layers": [{"states": [{"name": "idle"}]}]})",
                   "animation/broken.json: /layers/0/states/0: missing required field \"length\""},
        BrokenCase{"unknown motion",
                   R"({"layers": [{"states": [{"name": "idle", "length": 1, "motion": "Dance"}]}]})",
                   "animation/broken.json: /layers/0/states/0/motion: unknown motion \"Dance\"; one of None, Idle, Walk, Shoot, Attack, Death, Assemble"},
        BrokenCase{"misspelt field",
                   R"({"layers": [{"states": [{"name": "idle", "length": 1, "looping": true}]}]})",
                   "animation/broken.json: /layers/0/states/0/looping: unknown field \"looping\""},
        BrokenCase{"default state not on the layer",
                   R"({"layers": [{"defaultState": "run", "states": [{"name": "idle", "length": 1}]}]})",
                   "animation/broken.json: /layers/0/defaultState: names \"run\", which is not a state of this layer"},
        BrokenCase{"state named twice across layers",
                   R"({"layers": [{"states": [{"name": "idle", "length": 1}]}, {"states": [{"name": "idle", "length": 2}]}]})",
                   "animation/broken.json: /layers/1/states/0/name: state \"idle\" is named twice"},
        BrokenCase{"parameter default of the wrong type",
                   R"({"parameters": [{"name": "isMoving", "type": "Bool", "default": 1}], "layers": [{"states": [{"name": "idle", "length": 1}]}]})",
                   "animation/broken.json: /parameters/0/default: a Bool parameter needs true or false, found an integer"},
        BrokenCase{"override of a missing controller",
                   R"({"overrides": "hero", "states": [{"name": "shoot", "length": 0.4}]})",
                   "animation/broken.json: /overrides: names controller \"hero\", which does not exist"},
        BrokenCase{"override of a state the base lacks",
                   R"({"overrides": "base", "states": [{"name": "reload", "length": 0.4}]})",
                   "animation/broken.json: /states/0/name: \"reload\" is not a state of \"base\""},
        BrokenCase{"layer without states",
                   R"({"layers": [{"states": [{"name": "idle", "length": 1}]}, {"states": []}]})",
                   "animation/broken.json: /layers/1/states: a layer needs at least one state"},
        BrokenCase{"no layers", R"({"layers": []})", "animation/broken.json: /layers: a controller needs at least one layer"},
        BrokenCase{"not an object", R"([1, 2])", "animation/broken.json: /: expected an object, found an array"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
        // GoogleTest accepts letters, digits and underscores in these names and needs them to be
        // unique, so "zero length" becomes "zero_length". Two rows must not differ in punctuation
        // alone.
        std::string name = info.param.what;
        for (char& c : name) {
            // isalnum is undefined for negative values, which a plain char can hold, hence the
            // cast.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(AnimatorControllerFiles, UnreadableJsonInTheFolderIsReported) {
    const std::filesystem::path dir = std::filesystem::path(PS_BINARY_DIR) / "animator_files_test";
    // Files left by an earlier run would be loaded as well and upset the exact list of names
    // checked at the end.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "animation");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader reads the folder.
    std::ofstream(dir / "animation" / "ok.json") << R"({"layers": [{"states": [{"name": "idle", "length": 1}]}]})";
    // Cut off inside the array, so the parser fails before there is any controller content to
    // judge.
    std::ofstream(dir / "animation" / "cut.json") << R"({"layers": [)";
    engine::AnimatorControllerRegistry registry;
    DataCheckReport report;
    loadAnimatorControllers(dir, registry, report);
    ASSERT_EQ(report.problems.size(), 1U) << report.text();
    EXPECT_EQ(report.problems[0].file, "animation/cut.json");
    EXPECT_NE(report.problems[0].message.find("not valid JSON"), std::string::npos);
    // The good file is still loaded beside the unreadable one, and is registered under its file
    // name without the extension.
    EXPECT_EQ(registry.names(), std::vector<std::string>{"ok"});
}

TEST(AnimatorControllerFiles, WeaponNamingAMissingControllerIsADataProblem) {
    // Collects the problems of both loading steps. It must still be empty after them, so that
    // whatever loadGameData reports comes from the two edits below.
    DataCheckReport readProblems;
    DataDocuments documents = readDataDocuments(kAssets, readProblems);
    ASSERT_TRUE(readProblems.ok()) << readProblems.text();
    engine::AnimatorControllerRegistry controllers;
    loadAnimatorControllers(kAssets, controllers, readProblems);
    ASSERT_TRUE(readProblems.ok()) << readProblems.text();

    // The two edits take different paths through the checker: an unknown name is quoted in its
    // message, while an empty one is reported as naming nothing. The indexes 2 and 4 return in the
    // reported places, so both entries must exist in the authored list.
    documents.at("weapons.json")["ShooterData"][2]["overrideController"] = "shotgun-hero-anim";
    documents.at("weapons.json")["ShooterData"][4]["overrideController"] = "";
    const GameDataLoadResult result = loadGameData(documents, {}, &controllers);
    EXPECT_EQ(result.report.text(),
              "weapons.json: /ShooterData/2/overrideController: refers to animator controller \"shotgun-hero-anim\", which does not exist under animation/\n"
              "weapons.json: /ShooterData/4/overrideController: names no animator controller\n");
    // Problems mean no database at all, not one without the two bad weapons.
    EXPECT_EQ(result.database, nullptr);
}

// Here no registry is passed in: the folder overload loads the controllers itself and returns them
// beside the database. Each weapon's controller name must then be found in that returned registry.
TEST(AnimatorControllerFiles, FolderLoadHandsTheControllersOver) {
    const GameDataLoadResult result = loadGameData(kAssets);
    ASSERT_TRUE(result.report.ok()) << result.report.text();
    for (const ShooterData& w : result.database->weapons().all()) {
        EXPECT_TRUE(result.animatorControllers.contains(w.overrideController)) << w.overrideController;
    }
}

}  // namespace
