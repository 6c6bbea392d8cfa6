#pragma once
// Scripted input (--input FILE): one JSON object a line,
//   {"frame": N, "axes": [x, y]}  the stick's two axes from frame N on
//                                 (held until changed; [0, 0] lets go);
//   {"frame": N, "tap": [x, y]}   a tap at that point of a 1080x1920
//                                 portrait reference, scaled to the window
//                                 (headless: the --window size).
// It is laid over the frame's InputState as a gamepad stick and a pointer
// press would be, so it reaches the game through the same path as a
// person's hands: the HUD's stick and the touch handling, never game state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine { struct InputState; }

class InputScript {
public:
    struct Entry {
        std::int64_t frame = 0;
        std::optional<glm::vec2> axes;
        std::optional<glm::vec2> tap;
    };
    static constexpr glm::vec2 kReference{1080.0f, 1920.0f};

    // Reads the file; on a problem returns nothing and says which line and why.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, std::string& error);

    // Lays frame `frame`'s input over `state` (frames count from 1).
    void Apply(std::int64_t frame, engine::InputState& state);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;  // by frame, file order within a frame
    std::size_t next_ = 0;
    glm::vec2 axes_{0.0f};
    std::optional<std::int64_t> tapReleaseFrame_;
    glm::vec2 tapPosition_{0.0f};  // the finger lifts where it went down
};
