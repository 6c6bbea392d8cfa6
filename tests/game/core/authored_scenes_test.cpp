// Scene and template files end to end: the real files, a small good set with
// nested templates, overrides and references, and one broken file per kind
// of fault with the exact message the checker gives.
#include <stdlib.h>

#include <fstream>
#include <gtest/gtest.h>

#include "support/unique_temp_folder.h"
#include "engine/data_folder.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/rotation.h"
#include "engine/spline_track_component.h"
#include "engine/static_reset.h"
#include "engine/template_library.h"
#include "game/composition/game_data_check.h"
#include "game/core/authored/scene_files.h"
#include "game/core/data/game_database.h"
#include "game/core/game_manager.h"
#include "game/composition/game_scenes.h"
#include "game/core/save/save_load_manager.h"
#include "tests/game/core/authored_probe.h"

namespace {

const std::filesystem::path kAssets = PS_SOURCE_ASSET_DIR;
const std::filesystem::path kFixtures = std::filesystem::path(PS_FIXTURE_DIR) / "scenes";

// The real database answers asset ids, as --check-data does.
std::shared_ptr<const GameDatabase> realDatabase() {
    // The lambda runs on the first call and its result is kept for the life of the process, so the
    // tests share one const database instead of loading the assets again each time.
    static std::shared_ptr<const GameDatabase> db = [] {
        GameDataLoadResult loaded = loadGameData(kAssets);
        EXPECT_TRUE(loaded.report.ok()) << loaded.report.text();
        return std::shared_ptr<const GameDatabase>(std::move(loaded.database));
    }();
    return db;
}

// Gives each test fresh statics, the Probe type and a resolver that answers asset ids from the
// real database. Scene loading finds the resolver through the global setting, while the checking
// calls below are handed one directly.
class AuthoredScenes : public testing::Test {
protected:
    void SetUp() override {
        // Comes first so that the reset cannot undo the registration and the resolver set after
        // it.
        engine::resetStatics();
        registerProbe();
        engine::setAuthoredNameResolver(std::make_shared<GameNameResolver>(realDatabase()));
    }
    void TearDown() override {
        // The resolver is global, so it is taken out again before other tests run in the same
        // process.
        engine::setAuthoredNameResolver(nullptr);
        engine::resetStatics();
    }
};

TEST_F(AuthoredScenes, RealFilesCheckCleanAndSceneZeroLoads) {
    const DataCheckReport report = checkGameData(kAssets);
    EXPECT_TRUE(report.ok()) << report.text();

    // Scene 0 starts the game manager, which writes the save files: keep
    // them in a folder of this test's own.
    const std::filesystem::path folder = test_support::makeUniqueTempFolder("ps-scenes");
    // Has to be set before loadScene(0), since loading that scene is what starts the manager.
    engine::setDataFolderOverride(folder);
    {
        // The inner scope destroys the engine, and the scene's objects with it, before the save
        // manager is reset and the folder is deleted.
        engine::Engine engine;
        registerGameScenes(engine, kAssets);
        ASSERT_TRUE(engine.scenes().hasScene(0));
        EXPECT_EQ(engine.scenes().sceneName(0), "Bootstrap");
        engine.scenes().loadScene(0);
        std::vector<std::string> names;
        for (const engine::GameObject* root : engine.rootObjects()) names.push_back(root->name());
        // Compares the names and their order, so adding, renaming or moving a root object in the
        // Bootstrap scene means changing this list.
        EXPECT_EQ(names, (std::vector<std::string>{"Bootstrap", "GameManager", "UiManager", "Transition", "ToastMessageManager", "FlyobjectManager"}));
        // The instance exists because scene 0 has been loaded; nothing in this test creates it
        // directly.
        GameManager* gm = GameManager::GetInstance();
        ASSERT_NE(gm, nullptr);
        EXPECT_NE(gm->mobileNotificationController.get(), nullptr) << "the authored reference reaches the child";
    }
    // Clean-up runs from the users of the folder to the folder itself: the save manager and the
    // statics are reset first, and the files go last.
    SaveLoadManager::Reset();
    engine::resetStatics();
    std::filesystem::remove_all(folder);
}

// Checking the files builds every scene once to look at it; the gameplay
// stream a seeded run then plays from must not move, however many scene
// files there are.
TEST_F(AuthoredScenes, CheckingTheScenesLeavesTheGameplayStreamAlone) {
    DataCheckReport report;
    const AuthoredContent content = readAuthoredContent(kAssets, report);
    // With a single scene the test would say little, as the claim is that the number of scenes
    // makes no difference.
    ASSERT_GT(content.scenes.size(), 1u);
    // Seeded after the files are read, so that checkAuthoredTrees is the one step between the two
    // samples of the state. The whole generator state is compared, which notices even a draw whose
    // result is thrown away.
    engine::seedRandom(42);
    const auto before = engine::gameplayRandom().state();
    checkAuthoredTrees(content, report);
    EXPECT_TRUE(report.ok()) << report.text();
    EXPECT_EQ(engine::gameplayRandom().state(), before);
}

TEST_F(AuthoredScenes, GoodFixtureChecksClean) {
    const GameNameResolver names(realDatabase());
    const DataCheckReport report = checkAuthoredContent(kFixtures / "good", &names);
    EXPECT_TRUE(report.ok()) << report.text();
}

// Follows one template from file to live object: the placement given by the caller, then the plain
// fields, then the references, and last a second copy.
TEST_F(AuthoredScenes, TemplateInstanceHasItsFieldsAndReferencesIntoTheCopy) {
    engine::Engine engine;
    registerGameScenes(engine, kFixtures / "good");
    // The rotation of the placed root. It is unrelated to brain->turn below, an authored Probe
    // field of 90 degrees.
    const glm::quat turn = engine::eulerDegrees(0.0f, 30.0f, 0.0f);
    engine::GameObject& zombie = engine::templates().instantiate("Zombie", nullptr, glm::vec3(5, 0, 1), turn);

    EXPECT_FALSE(zombie.isTemplate());
    EXPECT_EQ(zombie.name(), "Zombie");
    EXPECT_EQ(zombie.tag(), "Enemy");
    EXPECT_EQ(zombie.layer(), 1);
    EXPECT_NEAR(glm::distance(zombie.transform().position(), glm::vec3(5, 0, 1)), 0.0f, 1e-5f);

    Probe* brain = zombie.getComponent<Probe>();
    ASSERT_NE(brain, nullptr);
    EXPECT_TRUE(brain->flag);
    EXPECT_EQ(brain->count, 3);
    EXPECT_FLOAT_EQ(brain->speed, 1.5f);
    EXPECT_EQ(brain->rank, WEAPON_RANK::EPIC);
    EXPECT_EQ(brain->ranks, (std::vector<WEAPON_RANK>{WEAPON_RANK::RARE, WEAPON_RANK::LEGENDARY}));
    EXPECT_EQ(brain->clip.name, "Pistol");
    // The start order is not among the fields Probe describes; it comes from the component's base
    // class.
    EXPECT_EQ(brain->startOrder(), 5);
    EXPECT_EQ(brain->size, glm::vec2(1, 2));
    EXPECT_EQ(brain->extra, glm::vec4(1, 2, 3, 4));
    EXPECT_NEAR(brain->tint.r, 1.0f, 1e-6f);
    // Colour channels are bytes divided by 255, so a byte of 128 gives about 0.502, not exactly
    // one half.
    EXPECT_NEAR(brain->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(brain->tint.b, 0.0f, 1e-6f);
    EXPECT_NEAR(brain->tint.a, 128.0f / 255.0f, 1e-6f);
    // A quaternion and its negative are the same rotation, so the angle between the two is
    // compared and not their four numbers.
    EXPECT_NEAR(engine::angleBetween(brain->turn, engine::eulerDegrees(0, 90, 0)), 0.0f, 1e-3f);
    EXPECT_EQ(brain->points, (std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}}));

    // References name the copy's objects, not the template's, and were
    // there when awake ran.
    engine::GameObject* head = zombie.find("Body/Head");
    // Without this stop, a missing head and an unset reference would both be null and the
    // comparison below would pass.
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(brain->other.get(), head);
    ASSERT_TRUE(brain->peer);
    EXPECT_EQ(&brain->peer->gameObject(), head);
    // "eyes" is the label of the Probe on the head. Seeing it here needs both the reference and
    // the other component's fields to be in place before awake.
    EXPECT_EQ(brain->peerLabelInAwake, "eyes");
    ASSERT_TRUE(brain->path);
    EXPECT_EQ(&brain->path->gameObject(), zombie.find("Route"));
    EXPECT_EQ(brain->pathPointsInAwake, 2u);
    ASSERT_EQ(brain->peers.size(), 2u);
    EXPECT_EQ(brain->peers[0].get(), brain->peer.get());
    EXPECT_EQ(brain->peers[1].get(), brain);  // "." is the template's root
    EXPECT_TRUE(brain->awoke);

    // A second copy is independent of the first.
    engine::GameObject& second = engine::templates().instantiate("Zombie");
    // If references still led into the template, both copies would hold the same pointer here.
    EXPECT_NE(second.getComponent<Probe>()->peer.get(), brain->peer.get());
}

// The squad places the Zombie template twice, once as Leader with overrides and once plain. The
// plain one is the control: its count stays 3 where the leader has 7, which shows that overrides
// change the instance and not the template.
TEST_F(AuthoredScenes, NestedTemplatesTakeTheirOverrides) {
    engine::Engine engine;
    registerGameScenes(engine, kFixtures / "good");
    engine::GameObject& squad = engine::templates().instantiate("Squad");

    engine::GameObject* leader = squad.find("Leader");
    engine::GameObject* plain = squad.find("Zombie");
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(leader->getComponent<Probe>()->count, 7);
    EXPECT_EQ(leader->getComponent<Probe>()->label, "leader");
    EXPECT_EQ(leader->getComponent<Probe>()->speed, 1.5f);  // not overridden: the template's
    // An override can also reach a child of the placed template by its path, here to switch the
    // head off in one instance.
    EXPECT_FALSE(leader->find("Body/Head")->activeSelf());
    EXPECT_EQ(plain->getComponent<Probe>()->count, 3);
    EXPECT_TRUE(plain->find("Body/Head")->activeSelf());
    EXPECT_EQ(plain->transform().localPosition(), glm::vec3(2, 0, 0));
    // Each instance's references stay inside that instance.
    EXPECT_EQ(leader->getComponent<Probe>()->other.get(), leader->find("Body/Head"));
    EXPECT_EQ(plain->getComponent<Probe>()->other.get(), plain->find("Body/Head"));
    // A path of the outer template reaches into the placed one.
    Probe* radio = squad.find("Radio")->getComponent<Probe>();
    EXPECT_EQ(radio->peer.get(), leader->getComponent<Probe>());
    // The radio and the leader refer to each other, and each saw the other's label in its own
    // awake. Whichever woke first could do so only if the fields and references of both were
    // already filled in, so the loader must finish connecting the whole tree before it wakes any
    // part of it. The label seen is "leader", so overrides are applied by then too.
    EXPECT_EQ(radio->peerLabelInAwake, "leader");
    // An override's reference is read in the placing file and replaces the
    // placed template's own ("#eyes" inside the zombie).
    EXPECT_EQ(leader->getComponent<Probe>()->peer.get(), radio);
    EXPECT_EQ(leader->getComponent<Probe>()->peerLabelInAwake, "radio");
    // The leader's override must not leak: the plain zombie keeps the reference its template gave
    // it.
    EXPECT_EQ(&plain->getComponent<Probe>()->peer->gameObject(), plain->find("Body/Head"));
}

TEST_F(AuthoredScenes, SceneReferencesAreResolvedBeforeAwake) {
    engine::Engine engine;
    registerGameScenes(engine, kFixtures / "good");
    ASSERT_TRUE(engine.scenes().loadScene(3));
    engine::GameObject* watcherObject = nullptr;
    for (engine::GameObject* root : engine.rootObjects()) {
        if (root->name() == "Watcher") watcherObject = root;
    }
    ASSERT_NE(watcherObject, nullptr);
    Probe* watcher = watcherObject->getComponent<Probe>();
    // The watcher comes first in the file, the squad it names later.
    EXPECT_EQ(watcher->peerLabelInAwake, "leader");
    // A template reference keeps the id as text. The template itself is not instantiated by
    // loading the scene.
    EXPECT_EQ(watcher->spawn.id, "Zombie");
    // The id "zombie" is turned into a record by the resolver that SetUp installed. A null here
    // would make the next line crash, hence the ASSERT.
    ASSERT_NE(watcher->enemy.get(), nullptr);
    EXPECT_EQ(watcher->enemy.get()->assetId, "zombie");

    auto* track = engine.findFirstActive<engine::SplineTrackComponent>();
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->track);
    EXPECT_FLOAT_EQ(track->animation.duration(), 4.0f);
    EXPECT_TRUE(track->animation.loops());
    // The test runs no frame after loadScene, so the animation must already be playing when
    // loading returns.
    EXPECT_TRUE(track->animation.isPlaying());
}

// --- broken files ---------------------------------------------------------

// A fixture is one JSON file listing the files of a small asset folder:
// "files" maps a path to its JSON, "raw" to its text.
std::filesystem::path writeFixture(const std::string& name) {
    std::ifstream in(kFixtures / "broken" / (name + ".json"));
    const Json fixture = Json::parse(in);
    const std::filesystem::path dir = std::filesystem::path(PS_BINARY_DIR) / "authored_scenes_test" / name;
    // A file since removed from the fixture would otherwise stay on disk and still be checked.
    std::filesystem::remove_all(dir);
    auto write = [&](const std::string& path, const std::string& text) {
        // Paths in a fixture contain folders, such as scenes/a.json, and ofstream does not create
        // them.
        std::filesystem::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    };
    if (fixture.contains("files")) {
        // These documents have been parsed and are written out again, so they are always valid
        // JSON.
        for (const auto& [path, doc] : fixture.at("files").items()) write(path, doc.dump(2));
    }
    if (fixture.contains("raw")) {
        // Written as it stands, without a round trip through the parser. Faults in the text itself
        // need this: broken syntax could not be stored as a document, and a key that appears twice
        // would be reduced to one by parsing.
        for (const auto& [path, text] : fixture.at("raw").items()) write(path, text.get<std::string>());
    }
    return dir;
}

// The fixture name is used three times: for the file under broken, for the unpacked folder and for
// the test name. It must therefore be unique and made of letters, digits and underscores.
struct BrokenCase {
    const char* fixture;
    std::vector<std::string> problems;  // the whole report, in order
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class BrokenSceneFile : public AuthoredScenes, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneFile, IsReportedPrecisely) {
    const GameNameResolver names(realDatabase());
    const DataCheckReport report = checkAuthoredContent(writeFixture(GetParam().fixture), &names);
    std::vector<std::string> lines;
    // Turned into text one by one so that a failure shows readable lines. The vectors must match
    // in length and order, so an extra, missing or moved problem fails the case.
    for (const DataProblem& p : report.problems) lines.push_back(p.text());
    EXPECT_EQ(lines, GetParam().problems);
}

// The order of the lines is part of what is tested. References are settled after the fields have
// been read, so in record_faults the "#ghost" line for object 0 comes after the lines for object
// 1, and in many_faults the unresolved reference is last. A clash between two files is reported in
// the later one and names the earlier, as with build index 2 in scenes/b.json and scenes/a.json.
const BrokenCase kBrokenCases[] = {
    {"not_json", {"scenes/a.json: /: not valid JSON: [json.exception.parse_error.101] parse error at line 1, column 3: "
                  "syntax error while parsing object key - invalid literal; last read: '{ b'; expected string literal"}},
    {"duplicate_key", {"scenes/a.json: /objects/0/name: key \"name\" appears twice in one object"}},
    {"unknown_component", {"scenes/a.json: /objects/0/components/0/type: unknown component type \"Nope\""}},
    {"unknown_field", {"scenes/a.json: /objects/0/colour: unknown field \"colour\" of an object",
                       "scenes/a.json: /objects/0/components/0/fields/closd: unknown field \"closd\" of PathComponent"}},
    {"wrong_type", {"scenes/a.json: /objects/0/components/0/fields/closed: expected true or false, found an integer",
                    "scenes/a.json: /objects/0/components/0/fields/localPoints/1: expected an array of 3 numbers, found an array"}},
    {"unknown_enum_value", {"scenes/a.json: /objects/0/components/0/fields/rank: unknown WEAPON_RANK value \"MYTHIC\""}},
    {"bad_colour", {"scenes/a.json: /objects/0/components/0/fields/tint: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or "
                    "an array of 3 or 4 numbers, found \"#12345\""}},
    {"unknown_layer", {"scenes/a.json: /objects/0/layer: unknown layer \"Enemies\""}},
    {"missing_name", {"scenes/a.json: /objects/0: missing required field \"name\""}},
    {"reference_to_nothing", {"scenes/a.json: /objects/0/components/0/fields/peer: reference \"#ghost\" names nothing in this file"}},
    {"path_to_nothing", {"scenes/a.json: /objects/0/components/0/fields/other: path \"Level/Door\" leads to no object in this file"}},
    {"reference_wrong_component", {"scenes/a.json: /objects/1/components/0/fields/track: reference \"#plain\" has no "
                                   "PathComponent for field \"track\""}},
    {"duplicate_id", {"scenes/a.json: /objects/1: duplicate id \"door\""}},
    {"duplicate_template_id", {"templates/b.json: /id: duplicate template id \"Crate\" (also in templates/a.json)"}},
    {"duplicate_build_index", {"scenes/b.json: /buildIndex: duplicate build index 2 (also in scenes/a.json)"}},
    {"build_index_out_of_range", {"scenes/a.json: /buildIndex: build index 7 is outside 0..6"}},
    {"unknown_template", {"scenes/a.json: /objects/0/template: unknown template \"Crat\"",
                          "scenes/a.json: /objects/1/components/0/fields/spawn: unknown template \"Barrel\""}},
    {"template_contains_itself", {"templates/a.json: /root/children/0: template \"Box\" contains itself"}},
    {"override_of_nothing", {"scenes/a.json: /objects/0/overrides/0: no object at \"Lid\" in this template instance",
                             "scenes/a.json: /objects/0/overrides/1/components/0: no PathComponent on \".\" to override"}},
    // Fields are read in name order (the parser keeps an object's keys sorted).
    {"asset_to_nothing", {"scenes/a.json: /objects/0/components/0/fields/clip: unknown clip \"Bazooka\"",
                          "scenes/a.json: /objects/0/components/0/fields/enemy: no EnemyData with id \"zombi\""}},
    // The rendering components are checked like every other type.
    {"render_component_faults", {"scenes/a.json: /objects/0/components/0/fields/shape: unknown EmitterShape value \"Cube\"",
                                 "scenes/a.json: /objects/0/components/1/fields/fill: unknown field \"fill\" of RingRenderer",
                                 "scenes/a.json: /objects/0/components/2/fields/icon: unknown Icon value \"Dollar\"",
                                 "scenes/a.json: /objects/0/components/3/fields/width: expected a number, found a string"}},
    // Records and lists of them, data assets held by value and layer sets:
    // each fault at its own path, references inside records too.
    {"record_faults", {"scenes/a.json: /objects/0/components/0/fields/areaTextsByItems/0/itemType: unknown ITEM_TYPE value \"GOLD\"",
                       "scenes/a.json: /objects/0/components/0/fields/areaTextsByItems/1/amountTxt: unknown field \"amountTxt\" of AreaTextsByItem",
                       "scenes/a.json: /objects/1/components/0/fields/allTurretSpawnData/1: no TurretSpawnData with id \"laser\"",
                       "scenes/a.json: /objects/1/components/1/fields/enemyCollisionLayer/1: unknown Layer value \"Enemies\"",
                       "scenes/a.json: /objects/0/components/1/fields/areaTextsByItems/1/amountText: reference \"#ghost\" names nothing in this file"}},
    // Every fault of a file is listed, not only the first.
    {"many_faults", {"scenes/a.json: /name: expected a string, found an integer",
                     "scenes/a.json: /objects/0/components/0/type: unknown component type \"Nope\"",
                     "scenes/a.json: /objects/1/active: expected true or false, found a string",
                     "scenes/a.json: /objects/2/components/0/fields/peer: reference \"#none\" names nothing in this file"}},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenSceneFile, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.fixture); });

// The game's own way in, unlike the table above, throws instead of returning a report. The
// exception carries the report text, closing newline included.
TEST_F(AuthoredScenes, BrokenFilesStopLoadingWithTheirMessage) {
    engine::Engine engine;
    try {
        registerGameScenes(engine, writeFixture("reference_to_nothing"));
        // Reached only if registration did not throw. FAIL returns from the test and throws
        // nothing, so the handler below cannot swallow it.
        FAIL() << "a broken scene file was loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "scenes/a.json: /objects/0/components/0/fields/peer: reference \"#ghost\" names nothing in this file\n");
    }
    // The fault is found while scenes are being registered, before any is loaded, and index 0 must
    // not be left registered afterwards.
    EXPECT_FALSE(engine.scenes().hasScene(0));
}

}  // namespace
