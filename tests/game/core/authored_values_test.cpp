// How single field values are read from the files: the accepted spellings
// and the message for each wrong one.
#include <gtest/gtest.h>

#include "game/core/authored/authored_reader.h"
#include "tests/game/core/authored_probe.h"

namespace {

// The outcome of one read, kept together so that a test can look at the success flag, the value
// and the report text separately.
struct Read {
    bool ok;
    engine::FieldValue value;
    std::string problems;
};

// Takes the type to read from Probe's own field description, so a test picks a kind of value by
// naming a field. The json text must itself be valid JSON, which is why strings carry their own
// quotes.
Read readAs(const std::string& field, const std::string& json) {
    registerProbe();
    const engine::FieldDeclaration* declaration = engine::componentRegistry().find("Probe")->field(field);
    EXPECT_NE(declaration, nullptr) << field;
    // The one template id known to the reader, so "Skeleton" is refused. The context and the spot
    // hold addresses of these locals, which must outlive the call.
    const std::set<std::string, std::less<>> templates = {"Zombie"};
    const AuthoredReadContext context{&engine::componentRegistry(), &templates, nullptr};
    DataCheckReport report;
    const std::string file = "a.json";
    Read out;
    out.ok = readFieldValue(Json::parse(json), JsonSpot{&file, "/f", &report}, declaration->type, context, out.value);
    out.problems = report.text();
    return out;
}

TEST(AuthoredValues, ColoursInEverySpelling) {
    struct Case {
        const char* json;
        glm::vec4 colour;
    };
    // A hex pair is divided by 255, so the alpha 40 is 64/255, about 0.251, and small letters are
    // accepted. Numbers in an array are taken as they are, with an alpha of 1 when there are just
    // three.
    const Case cases[] = {
        {R"("#FF0000")", {1, 0, 0, 1}},        // no alpha: opaque
        {R"("#00ff0040")", {0, 1, 0, 64.0f / 255.0f}},
        {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1, 1}},
        {"[0, 0, 0, 0.5]", {0, 0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        const Read r = readAs("tint", c.json);
        EXPECT_TRUE(r.ok) << c.json << r.problems;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(r.value.vector[i], c.colour[i], 1e-6f) << c.json << " [" << i << "]";
    }
}

TEST(AuthoredValues, WrongValuesNameWhatWasExpected) {
    struct Case {
        const char* field;
        const char* json;
        const char* problem;
    };
    // 3000000000 is above 2147483647, the largest 32-bit signed integer. A rotation is authored as
    // three numbers, so the four of a quaternion are refused.
    const Case cases[] = {
        {"tint", R"("FF0000")", "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers, found \"FF0000\""},
        {"tint", R"("#GG0000")", "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers, found \"#GG0000\""},
        {"tint", "[1, 0]", "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or an array of 3 or 4 numbers, found an array"},
        {"count", "3000000000", "integer 3000000000 does not fit in 32 bits"},
        {"count", "1.5", "expected an integer, found a fractional number"},
        {"turn", "[0, 90, 0, 1]", "expected an array of 3 numbers, found an array"},
        {"size", "[1, \"2\"]", "expected an array of 2 numbers, found an array"},
        {"rank", "1", "expected a WEAPON_RANK name, found an integer"},
        {"ranks", R"("RARE")", "expected an array, found a string"},
        {"peer", "5", "expected a component reference (\"#localId\" or a path), found an integer"},
        {"peer", R"("#")", "reference \"#\" has no id after the #"},
        {"spawn", R"("Skeleton")", "unknown template \"Skeleton\""},
        {"points", "[[0, 0, 0], [1, 1]]", "expected an array of 3 numbers, found an array"},
    };
    for (const Case& c : cases) {
        const Read r = readAs(c.field, c.json);
        EXPECT_FALSE(r.ok) << c.field << " " << c.json;
        // The second point is the short one, so its message names element 1 of the list. The
        // std::string makes this a comparison of text and not of pointers.
        const std::string wanted = c.field == std::string("points") ? std::string("a.json: /f/1: ") + c.problem + "\n"
                                                                     : std::string("a.json: /f: ") + c.problem + "\n";
        EXPECT_EQ(r.problems, wanted) << c.field << " " << c.json;
    }
}

TEST(AuthoredValues, EmptyReferencesAreNone) {
    for (const char* json : {"null", R"("")"}) {
        const Read r = readAs("peer", json);
        EXPECT_TRUE(r.ok) << json << r.problems;
        EXPECT_TRUE(r.value.text.empty());
    }
    // An empty id counts as no template, so it passes although it is not in the set of known ids.
    const Read spawn = readAs("spawn", R"("")");
    EXPECT_TRUE(spawn.ok) << spawn.problems;
}

}  // namespace
