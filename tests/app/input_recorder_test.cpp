// --record: what a person, a script or the bot gave the game, written as
// --input lines that give the game the same input when played back.
#include "app/input_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input_state.h"

namespace {

namespace fs = std::filesystem;

class InputRecorderTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove(file_); }
    std::string record(const std::vector<engine::InputState>& frames) {
        RecordingHeader header;
        header.seed = 42;
        header.dataVersion = "00ff";
        header.scene = 3;
        std::string error;
        {
            auto recorder = InputRecorder::Open(file_.string(), header, error);
            EXPECT_TRUE(recorder) << error;
            for (std::size_t i = 0; i < frames.size(); ++i) recorder->Observe(static_cast<std::int64_t>(i + 1), frames[i]);
        }  // closed by its destructor, as at the end of a run
        std::ifstream in(file_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static engine::InputState blank() {
        engine::InputState s;
        s.drawableSize = {1280, 720};
        return s;
    }
    const fs::path file_ = fs::temp_directory_path() / ("ps-recorder-" + std::to_string(::getpid()) + ".jsonl");
};

// A person's session in a window: keys, a click, a drag on the stick, a
// release and a new press in one frame, the gamepad's stick and B.
std::vector<engine::InputState> personSession() {
    std::vector<engine::InputState> frames(40);
    for (auto& f : frames) f.drawableSize = {1280, 720};
    auto key = [&](int from, int to, engine::Key k) {
        for (int i = from; i < to; ++i) frames[static_cast<std::size_t>(i)].keysDown[static_cast<std::size_t>(k)] = true;
    };
    key(2, 8, engine::Key::W);
    key(5, 8, engine::Key::D);
    // A click on a button: down at 10, up at 11, in place.
    frames[10].pointer = {{300.0f, 200.0f}, true, true, false, false};
    frames[11].pointer = {{300.0f, 200.0f}, false, false, true, false};
    // A drag: down at 14, moves at 16 and 17, lifts at 20 elsewhere.
    frames[14].pointer = {{100.0f, 600.0f}, true, true, false, true};
    frames[15].pointer = {{100.0f, 600.0f}, false, true, false, true};
    frames[16].pointer = {{140.0f, 580.0f}, false, true, false, true};
    frames[17].pointer = {{180.0f, 560.0f}, false, true, false, true};
    frames[18].pointer = {{180.0f, 560.0f}, false, true, false, true};
    frames[19].pointer = {{180.0f, 560.0f}, false, true, false, true};
    frames[20].pointer = {{200.0f, 540.0f}, false, false, true, true};
    // Held from 24, let go and pressed again within frame 27, lifted at 29.
    frames[24].pointer = {{640.0f, 360.0f}, true, true, false, true};
    for (int i = 25; i < 27; ++i) frames[static_cast<std::size_t>(i)].pointer = {{640.0f, 360.0f}, false, true, false, true};
    frames[27].pointer = {{700.0f, 300.0f}, true, true, true, true};
    frames[28].pointer = {{700.0f, 300.0f}, false, true, false, true};
    frames[29].pointer = {{700.0f, 300.0f}, false, false, true, true};
    for (int i = 31; i < 36; ++i) {
        frames[static_cast<std::size_t>(i)].gamepad.connected = true;
        frames[static_cast<std::size_t>(i)].gamepad.leftStick = {0.25f * static_cast<float>(i - 31), -0.5f};
    }
    frames[33].gamepad.bPressed = true;
    frames[37].keysPressed[static_cast<std::size_t>(engine::Key::Escape)] = true;
    return frames;
}

TEST_F(InputRecorderTest, APlayedBackRecordingGivesTheGameTheSameInputFrameForFrame) {
    const std::vector<engine::InputState> session = personSession();
    const std::string text = record(session);
    std::string error;
    auto script = InputScript::Parse(text, error);
    ASSERT_TRUE(script) << error << "\n" << text;
    ASSERT_TRUE(script->header());
    EXPECT_EQ(script->header()->seed, std::optional<std::uint64_t>(42));
    EXPECT_EQ(script->header()->screen, glm::ivec2(1280, 720));  // the screen the run was laid out on
    for (std::size_t i = 0; i < session.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1) + "\n" + text);
        engine::InputState replayed = blank();
        script->Apply(static_cast<std::int64_t>(i + 1), replayed);
        const engine::InputState& was = session[i];
        EXPECT_EQ(replayed.movementAxes(), was.movementAxes());
        EXPECT_EQ(replayed.pointer.wentDown, was.pointer.wentDown);
        EXPECT_EQ(replayed.pointer.held, was.pointer.held);
        EXPECT_EQ(replayed.pointer.released, was.pointer.released);
        if (was.pointer.held || was.pointer.released) {
            EXPECT_NEAR(replayed.pointer.position.x, was.pointer.position.x, 1e-3f);
            EXPECT_NEAR(replayed.pointer.position.y, was.pointer.position.y, 1e-3f);
        }
        EXPECT_EQ(replayed.wasPressed(engine::Key::Escape), was.wasPressed(engine::Key::Escape) || was.gamepad.bPressed);
    }
}

TEST_F(InputRecorderTest, WritesALineOnlyWhenSomethingChangesAndAOneFrameClickAsATap) {
    std::vector<engine::InputState> frames(100, blank());
    for (int i = 10; i < 60; ++i) frames[static_cast<std::size_t>(i)].keysDown[static_cast<std::size_t>(engine::Key::W)] = true;
    // Down and up within one poll of the window: a tap (up one frame later on replay).
    frames[70].pointer = {{640.0f, 360.0f}, true, false, true, false};
    const std::string text = record(frames);
    std::istringstream lines(text);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    ASSERT_EQ(all.size(), 4u) << text;
    EXPECT_EQ(all[1], R"({"frame":11,"axes":[0.0,1.0]})");
    EXPECT_EQ(all[2], R"({"frame":61,"axes":[0.0,0.0]})");
    EXPECT_EQ(all[3], R"({"frame":71,"tap":[540.0,960.0]})");
}

TEST_F(InputRecorderTest, ARecordOfAScriptIsTheScriptAgain) {
    std::string error;
    const std::string source = "{\"frame\":3,\"axes\":[0.5,-0.25]}\n{\"frame\":9,\"tap\":[100.0,1800.0]}\n"
                               "{\"frame\":12,\"axes\":[0.0,0.0],\"back\":true}\n{\"frame\":20,\"press\":[10.0,20.0]}\n"
                               "{\"frame\":22,\"press\":[30.0,20.0]}\n{\"frame\":25,\"lift\":[30.0,20.0]}\n";
    auto script = InputScript::Parse(source, error);
    ASSERT_TRUE(script) << error;
    std::vector<engine::InputState> frames;
    for (int n = 1; n <= 30; ++n) {
        engine::InputState s;
        s.drawableSize = glm::ivec2(InputScript::kReference);  // no scaling: the lines come back exact
        script->Apply(n, s);
        frames.push_back(s);
    }
    const std::string text = record(frames);
    EXPECT_EQ(text.substr(text.find('\n') + 1), source);
}

}  // namespace
