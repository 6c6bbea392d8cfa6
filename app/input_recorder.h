#pragma once
// --record FILE: writes what reaches the game each frame (a person's keys,
// stick and pointer, an --input script, the bot) in the --input format, a
// line only for a frame where something changed, after a header line with
// the seed, the data's version, the first scene, the screen and the saves'
// fingerprint. Each line is on disk once written, so a run that is killed
// leaves its recording up to the kill.
//
// A press let go on the next frame where it went down is written as a tap;
// any other press as "press" lines (down, and each move while down) and a
// "lift". The stick is the frame's movement axes (keys and gamepad), the back
// button is Esc or a gamepad's B.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "app/input_script.h"

namespace engine { struct InputState; }

class InputRecorder {
public:
    // Opens (truncates) the file; nothing and a reason when it cannot.
    static std::unique_ptr<InputRecorder> Open(const std::string& path, const RecordingHeader& header, std::string& error);
    ~InputRecorder() { Close(); }

    // The input frame `frame` was given (frames count from 1, in order).
    void Observe(std::int64_t frame, const engine::InputState& fed);
    // Writes what is still held back (a press whose next frame never came).
    void Close();
    // False once a write failed (a full disk): the recording is incomplete.
    bool ok() const { return ok_; }

private:
    InputRecorder(std::ofstream out, const RecordingHeader& header) : out_(std::move(out)), header_(header) {}
    void flushLine();
    void addPointer(const char* action, glm::vec2 at);

    std::ofstream out_;
    RecordingHeader header_;
    bool headerWritten_ = false;
    bool ok_ = true;
    bool closed_ = false;
    nlohmann::ordered_json line_;  // the last observed frame's line, held until the next frame
    glm::vec2 axes_{0.0f};
    // A press that went down on the line held back: a tap if it lifts on the next frame in place.
    std::optional<glm::vec2> pendingDown_;
    std::optional<glm::vec2> heldAt_;  // a press written as "press", still down
};
