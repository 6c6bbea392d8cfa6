#pragma once
// Scripted input (--input FILE): one JSON object a line,
//   {"frame": N, "axes": [x, y]}  the stick's two axes from frame N on
//                                 (held until changed; [0, 0] lets go);
//   {"frame": N, "tap": [x, y]}   a tap at that point of a 1080x1920
//                                 portrait reference, scaled to the window
//                                 (headless: the --window size; down at N,
//                                 up at N + 1, where it went down);
//   {"frame": N, "press": [x, y]} the pointer goes down there, or moves
//                                 there while it is down (a drag);
//   {"frame": N, "lift": [x, y]}  the pointer lets go there;
//   {"frame": N, "back": true}    the back button (Esc, a gamepad's B).
// One line may carry the axes, one pointer action and the back button.
// It is laid over the frame's InputState as a gamepad stick and a pointer
// press would be, so it reaches the game through the same path as a
// person's hands: the HUD's stick and the touch handling, never game state.
//
// A recording (--record) starts with a header line instead of a frame:
//   {"recording": 1, "seed": N or null, "dataVersion": "...", "scene": N,
//    "screen": [w, h], "saves": "..."}
// the run's gameplay seed (null: the default seeds), the version of the
// authored data, the first scene, the drawable size of the screen and a
// fingerprint of the save files the run started from, which --replay checks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine { struct InputState; }

struct RecordingHeader {
    static constexpr int kFormat = 1;
    std::optional<std::uint64_t> seed;
    std::string dataVersion;
    int scene = 0;
    glm::ivec2 screen{0};
    std::string saves;
};

class InputScript {
public:
    struct Entry {
        std::int64_t frame = 0;
        std::optional<glm::vec2> axes;
        std::optional<glm::vec2> tap;
        std::optional<glm::vec2> press;
        std::optional<glm::vec2> lift;
        bool back = false;
    };
    static constexpr glm::vec2 kReference{1080.0f, 1920.0f};

    // Reads the file; on a problem returns nothing and says which line and why.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);

    // Appends an entry, as a line of a file would be (a writer's frames
    // never go back: an entry before the last one is placed in order).
    void Add(const Entry& entry);
    // The script as a file holds it, one line an entry.
    std::string Text() const;

    // Lays frame `frame`'s input over `state` (frames count from 1).
    void Apply(std::int64_t frame, engine::InputState& state);
    const std::vector<Entry>& entries() const { return entries_; }
    // The recording's first line, when the file is a recording.
    const std::optional<RecordingHeader>& header() const { return header_; }

    // The header as its line (no newline), and the reference point of a
    // pixel position on a screen of `size` (the inverse of the scaling taps get).
    static std::string HeaderLine(const RecordingHeader& header);
    static glm::vec2 ToReference(glm::vec2 pixels, glm::ivec2 size);

private:
    std::optional<RecordingHeader> header_;
    std::vector<Entry> entries_;  // by frame, file order within a frame
    std::size_t next_ = 0;
    glm::vec2 axes_{0.0f};
    std::optional<std::int64_t> tapReleaseFrame_;
    glm::vec2 tapPosition_{0.0f};  // the finger lifts where it went down
    std::optional<glm::vec2> pressedAt_;  // a press still held, in pixels
};
