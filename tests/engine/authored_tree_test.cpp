// The authored-tree mechanism without any file: definitions built by hand,
// the registry, the template library and the builder's lifecycle guarantees.
#include <algorithm>
#include <stdexcept>

#include "engine/authored_fields.h"
#include "engine/authored_tree.h"
#include "engine/joystick_component.h"
#include "engine/path_component.h"
#include "engine/spline_track_component.h"
#include "engine/template_library.h"
#include "tests/engine/test_support.h"

namespace {

using enginetest::EngineTest;
using enginetest::log;
using enginetest::Recorder;

// Fills the process-wide registry and hands it out. The static reset empties that registry, so
// each test has to register again; repeating it for types already present does no harm.
engine::ComponentRegistry& registryWithRecorder() {
    engine::ComponentRegistry& registry = engine::componentRegistry();
    engine::registerEngineComponentTypes(registry);
    registry.add<Recorder>("Recorder");
    return registry;
}

// Builds the definition a file reader would have produced. The type must be registered, as its
// declarations are looked up through def.type. The definition points into the registry rather than
// copying from it, so the registry has to outlive it.
engine::ComponentDef componentOf(const engine::ComponentRegistry& registry, const std::string& type,
                                 std::vector<std::pair<std::string, engine::FieldValue>> fields = {}) {
    engine::ComponentDef def;
    def.type = registry.find(type);
    // Each value carries an invented origin, file t.json and path "/" plus the field name. Problem
    // messages quote it, which is how the test of an unbuildable template knows its exact text.
    for (auto& [name, value] : fields) def.fields.push_back({def.type->field(name), std::move(value), {"t.json", "/" + name}});
    return def;
}

// Serves plain strings such as labels and also references, which are written as text until the
// builder resolves them.
engine::FieldValue text(std::string s) {
    engine::FieldValue v;
    v.text = std::move(s);
    return v;
}

// The object's name and its Recorder's label are the same, so log entries such as "pad.start" can
// be matched to the definition. Leaving out startOrder means that none was authored, which is not
// the same as giving a number.
engine::ObjectDef recorderObject(const engine::ComponentRegistry& registry, const std::string& label,
                                 std::optional<int> startOrder = std::nullopt) {
    engine::ObjectDef def;
    def.name = label;
    def.components.push_back(componentOf(registry, "Recorder", {{"label", text(label)}}));
    def.components.back().startOrder = startOrder;
    return def;
}

TEST(ComponentRegistry, DeclaresFieldsWithTheirKindsAndKeepsTypesOnRepeat) {
    engine::ComponentRegistry registry;
    engine::registerEngineComponentTypes(registry);
    // These pointers and the names are taken before the second registration, so that the
    // comparisons can show that it neither replaced nor moved the entries.
    const engine::ComponentType* firstPath = registry.find("PathComponent");
    const engine::FieldDeclaration* firstPoints = firstPath->field("localPoints");
    const std::vector<std::string> names = registry.typeNames();
    engine::registerEngineComponentTypes(registry);  // harmless twice
    EXPECT_EQ(registry.typeNames(), names);
    // Trees read before the second registration still point at live types.
    EXPECT_EQ(registry.find("PathComponent"), firstPath);
    EXPECT_EQ(firstPath->field("localPoints"), firstPoints);

    const engine::ComponentType* track = registry.find("SplineTrackComponent");
    ASSERT_NE(track, nullptr);
    const engine::FieldDeclaration* ref = track->field("track");
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->type.kind, engine::FieldKind::ComponentRef);
    // A reference field knows its target as a C++ type, and looking that up must lead to the same
    // entry as the registered name.
    EXPECT_EQ(registry.find(ref->type.targetType), registry.find("PathComponent"));
    engine::PathComponent path;
    engine::SplineTrackComponent notAPath;
    // Acceptance is decided by the actual object passed in, so a component of another class is
    // turned down.
    EXPECT_TRUE(ref->type.accepts(path));
    EXPECT_FALSE(ref->type.accepts(notAPath));

    const engine::FieldDeclaration* points = registry.find("PathComponent")->field("localPoints");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->type.kind, engine::FieldKind::Vec3);
    EXPECT_TRUE(points->type.list);

    // The values need not be consecutive; angry is 5, not 1.
    registry.addEnum("Mood", {{"calm", 0}, {"angry", 5}});
    ASSERT_NE(registry.enumValue("Mood", "angry"), nullptr);
    EXPECT_EQ(*registry.enumValue("Mood", "angry"), 5);
    // An unknown value of a known enum and an unknown enum both come back as null, so callers need
    // only one check.
    EXPECT_EQ(registry.enumValue("Mood", "sad"), nullptr);
    EXPECT_EQ(registry.enumValue("Weather", "calm"), nullptr);

    // Repeating a name with the same class keeps the entry, but a different class takes it over.
    // This comes last because the checks above need the real PathComponent.
    registry.add<engine::JoystickComponent>("PathComponent");  // another class under the name replaces it
    EXPECT_EQ(registry.find("PathComponent")->cppType(), std::type_index(typeid(engine::JoystickComponent)));
}

TEST(ComponentRegistry, TheProcessWideRegistryIsEmptiedByTheStaticReset) {
    // The probe names are used nowhere else in these tests, so finding them after the reset could
    // only mean that this registration survived.
    engine::componentRegistry().add<engine::PathComponent>("LeftOverProbe");
    engine::componentRegistry().addEnum("LeftOverMood", {{"calm", 0}});
    engine::resetStatics();
    EXPECT_EQ(engine::componentRegistry().find("LeftOverProbe"), nullptr);
    EXPECT_FALSE(engine::componentRegistry().hasEnum("LeftOverMood"));
}

TEST(ComponentRegistry, DefaultsAreWhatConstructionLeavesWrittenAsAFileWould) {
    engine::ComponentRegistry registry;
    engine::registerEngineComponentTypes(registry);
    registry.addEnum("Mood", {{"calm", 0}, {"angry", 5}});
    auto defaultOf = [&](const char* type, const char* field) {
        const engine::FieldDeclaration* declaration = registry.find(type)->field(field);
        EXPECT_TRUE(declaration && declaration->defaultValue) << type << "." << field;
        // A missing default gives an empty string after the failure has been reported, so the test
        // goes on to the other fields instead of dereferencing null.
        return declaration && declaration->defaultValue ? engine::describeFieldValue(*declaration->defaultValue, declaration->type, registry) : "";
    };
    EXPECT_EQ(defaultOf("SplineTrackComponent", "duration"), "1");
    EXPECT_EQ(defaultOf("SplineTrackComponent", "track"), "null");
    EXPECT_EQ(defaultOf("JoystickComponent", "radius"), "100");
    EXPECT_EQ(defaultOf("JoystickComponent", "floating"), "true");
    EXPECT_EQ(defaultOf("PathComponent", "localPoints"), "[]");

    // The target is a name: for an enum it says which value list to search when turning the number
    // back into a word.
    auto typed = [](engine::FieldKind kind, const char* target = "") {
        engine::FieldType t = engine::fieldType(kind);
        t.target = target;
        return t;
    };
    // One value is reused throughout. The kind in the type decides whether number, integer or
    // vector is read, so what was set earlier does not disturb later checks.
    engine::FieldValue v;
    // 0.1f is not exactly 0.1. The expected text is the short form a person would write, not the
    // digits of the nearest float.
    v.number = 0.1f;
    EXPECT_EQ(engine::describeFieldValue(v, typed(engine::FieldKind::Float), registry), "0.1");
    v.number = 1.0e-12f;
    EXPECT_EQ(engine::describeFieldValue(v, typed(engine::FieldKind::Float), registry), "1e-12");
    v.integer = 5;
    EXPECT_EQ(engine::describeFieldValue(v, typed(engine::FieldKind::Enum, "Mood"), registry), "\"angry\"");
    v.integer = 3;  // not a declared value: the number
    EXPECT_EQ(engine::describeFieldValue(v, typed(engine::FieldKind::Enum, "Mood"), registry), "3");
    // As a colour, each part is scaled to 0..255 and written as two hex digits: 0.5 gives 127.5,
    // rounded to 128, which is 80. As a Vec3 the same value shows its first three parts and drops
    // the fourth.
    v.vector = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(engine::describeFieldValue(v, typed(engine::FieldKind::Colour), registry), "\"#FF8000FF\"");
    EXPECT_EQ(engine::describeFieldValue(v, typed(engine::FieldKind::Vec3), registry), "[1, 0.5, 0]");
}

class AuthoredTree : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        registry = &registryWithRecorder();
    }
    // Not owned: it points at the process-wide registry, filled anew in SetUp for each test.
    engine::ComponentRegistry* registry = nullptr;
};

TEST_F(AuthoredTree, AuthoredStartOrderComesBeforeFileOrder) {
    // The file order is deliberately the reverse of the expected one. An object without an
    // authored order starts before those with 1 and 10.
    std::vector<engine::ObjectDef> roots = {recorderObject(*registry, "area", 10), recorderObject(*registry, "pad", 1),
                                            recorderObject(*registry, "plain")};
    engine::TemplateLibrary library;
    engine::TreeBuilder builder(*eng, library);
    builder.buildScene(roots);
    ASSERT_TRUE(builder.problems().empty());
    // Building has already logged hooks of its own; clearing leaves only what the step produces.
    log().clear();
    eng->step();
    std::vector<std::string> starts;
    for (const std::string& entry : log()) {
        // A step can log more than starts, so only those entries are kept, in the order they came.
        if (entry.ends_with(".start")) starts.push_back(entry);
    }
    EXPECT_EQ(starts, (std::vector<std::string>{"plain.start", "pad.start", "area.start"}));
}

TEST_F(AuthoredTree, TemplateCopiedInsideABatchBelongsToIt) {
    engine::templates().add("Pickup", recorderObject(*registry, "pickup"));
    eng->beginBatch();
    recorder("before");
    // If the copy did not join the open batch, its awake would run right here and the empty-log
    // check below would fail.
    engine::templates().instantiate("Pickup");
    recorder("after");
    EXPECT_TRUE(log().empty());  // nothing awakes before the batch ends
    eng->endBatch();
    // Within a batch every awake runs before the first onEnable, and both passes follow the order
    // of creation. The template's copy takes its place between its neighbours.
    EXPECT_EQ(log(), (std::vector<std::string>{"before.awake", "pickup.awake", "after.awake", "before.onEnable",
                                               "pickup.onEnable", "after.onEnable"}));
}

TEST_F(AuthoredTree, TemplateObjectIsRebuiltUnderANewEngine) {
    engine::templates().add("Pickup", recorderObject(*registry, "pickup"));
    // Asking for the template object builds it in the current engine; asking again must return the
    // same one.
    engine::GameObject& first = engine::templates().templateObject("Pickup");
    EXPECT_TRUE(first.isTemplate());
    EXPECT_EQ(&engine::templates().templateObject("Pickup"), &first);  // built once
    EXPECT_TRUE(log().empty());                                        // templates never run hooks

    // The old engine is destroyed before the new one is made. Assigning the new one directly would
    // construct it while the old one was still alive. The reference first must not be used from
    // here on.
    eng.reset();
    eng = std::make_unique<engine::Engine>();
    // The library still has the definition, so it can build the template again for the new engine.
    // The quaternion takes w first, so 1, 0, 0, 0 means no rotation.
    engine::GameObject& copy = engine::templates().instantiate("Pickup", nullptr, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.getComponent<Recorder>()->label, "pickup");
    EXPECT_EQ(copy.transform().position(), glm::vec3(1, 2, 3));
    // An id that was never added is an exception, not an empty object.
    EXPECT_THROW(engine::templates().instantiate("Missing"), std::out_of_range);
}

TEST_F(AuthoredTree, UnbuildableTemplateThrowsWithItsProblem) {
    engine::ObjectDef root;
    root.name = "Cart";
    // No object in this definition answers to "#rail", so the build has to fail when the reference
    // is resolved.
    root.components.push_back(componentOf(*registry, "SplineTrackComponent", {{"track", text("#rail")}}));
    engine::templates().add("Cart", root);
    try {
        engine::templates().instantiate("Cart");
        FAIL() << "built a template with a reference to nothing";
    } catch (const std::runtime_error& error) {
        // The text is the origin's file, its path and then the reason, joined by colons.
        EXPECT_STREQ(error.what(), "t.json: /track: reference \"#rail\" names nothing in this file");
    }
    // A failed build must leave nothing behind: by the time the reference fails, the Cart may
    // already exist and has to be removed again.
    EXPECT_TRUE(eng->rootObjects().empty());
}

TEST_F(AuthoredTree, ReferencesIntoAPlacedTemplateUseItsPath) {
    // A rail template; the scene places it and points a cart at its path.
    engine::ObjectDef rail;
    rail.name = "Rail";
    engine::ObjectDef curve;
    curve.name = "Curve";
    curve.components.push_back(componentOf(*registry, "PathComponent"));
    rail.children.push_back(curve);
    // A library of its own, passed to the builder, so this test does not depend on the shared
    // engine::templates().
    engine::TemplateLibrary library;
    library.add("Rail", rail);

    engine::ObjectDef placed;
    // The placed object takes its content from the template but keeps its own name, and that name
    // is the one paths start with.
    placed.templateId = "Rail";
    placed.name = "MainRail";
    engine::ObjectDef cart;
    cart.name = "Cart";
    // The path goes through the placed name to a child that exists only in the template, so it
    // cannot be resolved from the scene's definitions alone.
    cart.components.push_back(componentOf(*registry, "SplineTrackComponent", {{"track", text("MainRail/Curve")}}));

    engine::TreeBuilder builder(*eng, library);
    // The cart comes before the rail it refers to, so references can only be resolved once all the
    // roots exist. The results keep the order of the input, which the indexes below rely on.
    const auto roots = builder.buildScene({cart, placed});
    ASSERT_TRUE(builder.problems().empty()) << builder.problems().front().text();
    ASSERT_EQ(roots.size(), 2u);
    auto* track = roots[0]->getComponent<engine::SplineTrackComponent>();
    ASSERT_TRUE(track->track);
    // The target has to be the Curve inside the placed copy, not the one in the template.
    EXPECT_EQ(&track->track->gameObject(), roots[1]->find("Curve"));
}

}  // namespace
