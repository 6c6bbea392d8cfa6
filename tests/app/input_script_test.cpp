// The --input script: what it accepts, what it refuses (with the line and
// the reason), and how it lays itself over a frame's input.
#include "app/input_script.h"

#include <gtest/gtest.h>

#include "engine/input_state.h"

namespace {

TEST(InputScript, RefusesBrokenLinesWithTheLineAndTheReason) {
    // The second member is a piece of the expected message, not all of it, so the wording around
    // it may change freely.
    struct Case {
        const char* text;
        const char* says;
    };
    // Rows with a "line N" in the expected text also pin the count, which starts at 1. Most rows
    // break a single rule, so that the message can be tied to it.
    const Case cases[] = {
        {"{\"frame\": 3, \"axes\": [1, 0]}\nnot json", "line 2: not a JSON object"},
        {"{\"axes\": [1, 0]}", "line 1: \"frame\" must be a whole number from 1 up"},
        {"{\"frame\": 0, \"axes\": [1, 0]}", "from 1 up"},
        {"{\"frame\": 1.5, \"axes\": [1, 0]}", "from 1 up"},
        {"{\"frame\": 2}", "needs \"axes\", \"tap\""},
        {"{\"frame\": 2, \"tap\": [1, 2], \"lift\": [1, 2]}", "one pointer action a line"},
        {"{\"frame\": 2, \"back\": false}", "\"back\" can only be true"},
        {"{\"frame\": 2, \"axes\": [0, 0]}\n{\"recording\": 1, \"seed\": 1, \"dataVersion\": \"ab\", \"scene\": 3, \"screen\": [1280, 720]}",
         "line 2: a recording's header belongs on the first line"},
        {"{\"recording\": 2, \"seed\": 1, \"dataVersion\": \"ab\", \"scene\": 3, \"screen\": [1280, 720]}", "this game reads format 1"},
        {"{\"recording\": 1, \"seed\": -1, \"dataVersion\": \"ab\", \"scene\": 3, \"screen\": [1280, 720]}", "\"seed\" must be"},
        {"{\"recording\": 1, \"seed\": 1, \"dataVersion\": \"XYZ\", \"scene\": 3, \"screen\": [1280, 720]}", "\"dataVersion\" must be"},
        {"{\"recording\": 1, \"seed\": 1, \"dataVersion\": \"ab\", \"scene\": 3, \"screen\": [0, 720]}", "\"screen\" must be"},
        {"{\"recording\": 1, \"seed\": 1, \"dataVersion\": \"ab\", \"scene\": 3, \"screen\": [9, 9], \"speed\": 2}", "unknown key \"speed\""},
        {"{\"frame\": 2, \"axes\": [1]}", "\"axes\" must be an array of two numbers"},
        {"{\"frame\": 2, \"axes\": [2, 0]}", "\"axes\" lie in -1..1"},
        {"{\"frame\": 2, \"tap\": [\"a\", 3]}", "\"tap\" must be an array of two numbers"},
        {"{\"frame\": 2, \"axis\": [1, 0]}", "unknown key \"axis\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh string for each row, so a message left by the row before cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // A file that cannot be opened is reported the same way as a bad line: a false result and a
    // reason in error.
    EXPECT_FALSE(InputScript::Load("/nonexistent/walk.jsonl", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(InputScript, AxesAreHeldUntilChangedAndTapsLastOneFrameScaledToTheWindow) {
    std::string error;
    // The lines are out of order on purpose, frame 5 before 2 and 4, with a blank line between:
    // the script goes by frame numbers, not by the order of the text.
    auto script = InputScript::Parse("{\"frame\": 5, \"tap\": [540, 960]}\n\n"
                                     "{\"frame\": 2, \"axes\": [0.5, -1]}\n"
                                     "{\"frame\": 4, \"axes\": [0, 0]}\n",
                                     error);
    ASSERT_TRUE(script) << error;
    // Each call starts from a blank input, so whatever carries over from one frame to the next
    // comes from the script and not from the state passed in.
    const auto frame = [&](std::int64_t n) {
        engine::InputState s;
        s.drawableSize = {1280, 720};
        script->Apply(n, s);
        return s;
    };
    // No line has taken effect by frame 1, so the script must leave the input alone, down to not
    // reporting a gamepad.
    EXPECT_FALSE(frame(1).gamepad.connected);
    EXPECT_EQ(frame(2).movementAxes(), glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(frame(3).movementAxes(), glm::vec2(0.5f, -1.0f));  // held
    EXPECT_EQ(frame(4).movementAxes(), glm::vec2(0.0f));         // let go
    const engine::InputState tap = frame(5);
    EXPECT_TRUE(tap.pointer.wentDown);
    // Each axis is scaled by itself: 540 of 1080 becomes 640 of 1280, and 960 of 1920 becomes 360
    // of 720.
    EXPECT_EQ(tap.pointer.position, glm::vec2(640.0f, 360.0f));  // the reference's centre is the window's
    // The script has no line for frame 6; the release follows from the tap on frame 5.
    const engine::InputState after = frame(6);
    EXPECT_TRUE(after.pointer.released);
    EXPECT_FALSE(after.pointer.held);
    // The finger lifts where it went down (a lift elsewhere clicks nothing).
    EXPECT_EQ(after.pointer.position, glm::vec2(640.0f, 360.0f));
}

TEST(InputScript, PressesHoldAndDragUntilTheirLiftAndBackPressesEscape) {
    std::string error;
    // The header takes the first line without being a frame, and its "saves" key is optional: the
    // header rows of the refusal test leave it out and are refused for other reasons.
    auto script = InputScript::Parse("{\"recording\": 1, \"seed\": 7, \"dataVersion\": \"0a1b\", \"scene\": 3, \"screen\": [1280, 720], \"saves\": \"ff\"}\n"
                                     "{\"frame\": 2, \"press\": [540, 960]}\n"
                                     "{\"frame\": 4, \"press\": [1080, 1920], \"back\": true}\n"
                                     "{\"frame\": 5, \"lift\": [0, 0]}\n",
                                     error);
    ASSERT_TRUE(script) << error;
    // The header is optional in a script, so its presence is asserted before the lines below look
    // inside it.
    ASSERT_TRUE(script->header());
    EXPECT_EQ(script->header()->seed, std::optional<std::uint64_t>(7));
    EXPECT_EQ(script->header()->dataVersion, "0a1b");
    EXPECT_EQ(script->header()->scene, 3);
    EXPECT_EQ(script->header()->screen, glm::ivec2(1280, 720));
    std::vector<engine::InputState> frames;
    // Frames count from 1 and the vector from 0, so frames[3] below is the script's frame 4.
    for (int n = 1; n <= 6; ++n) {
        engine::InputState s;
        s.drawableSize = {1280, 720};
        script->Apply(n, s);
        frames.push_back(s);
    }
    EXPECT_FALSE(frames[0].pointer.held);
    EXPECT_TRUE(frames[1].pointer.wentDown);
    EXPECT_TRUE(frames[2].pointer.held);  // still down, where it went down
    EXPECT_FALSE(frames[2].pointer.wentDown);
    EXPECT_EQ(frames[2].pointer.position, glm::vec2(640.0f, 360.0f));
    // The second press comes while the pointer is down, so it moves it instead of starting a new
    // one: the reference's far corner, 1080 by 1920, lands on the window's, and wentDown stays
    // false.
    EXPECT_EQ(frames[3].pointer.position, glm::vec2(1280.0f, 720.0f));  // dragged
    EXPECT_FALSE(frames[3].pointer.wentDown);
    EXPECT_TRUE(frames[3].wasPressed(engine::Key::Escape));
    // Back lasts for its own frame only, unlike a press, which holds until its lift.
    EXPECT_FALSE(frames[4].wasPressed(engine::Key::Escape));
    // On the frame of the lift the pointer is released and no longer held; one frame later both
    // are false, so a release is seen exactly once.
    EXPECT_TRUE(frames[4].pointer.released);
    EXPECT_FALSE(frames[4].pointer.held);
    EXPECT_FALSE(frames[5].pointer.held);
    EXPECT_FALSE(frames[5].pointer.released);
}

}  // namespace
