/*
 * Reads input scripts and recordings, one JSON object a line, and plays them onto the input state
 * of each frame. Load hands the text to Parse, which checks every line and sorts the entries by
 * frame; Apply then walks them with next_, which only moves forward, so frames must be passed in
 * rising order and a script plays once. The stick, a held press and a tap's coming lift are
 * remembered between calls to Apply. HeaderLine and ToReference serve the writing side and mirror
 * what Parse and Apply do.
 */
#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input_state.h"

namespace {

// Has three outcomes, so callers must look at `why` and not just at the result. A missing key
// gives nothing and leaves `why` alone, a malformed value gives nothing with a reason, and a
// non-finite pair is returned together with a reason.
std::optional<glm::vec2> pairOf(const nlohmann::json& v, const char* key, std::string& why) {
    if (!v.contains(key)) return std::nullopt;
    const nlohmann::json& a = v.at(key);
    if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) {
        why = std::string("\"") + key + "\" must be an array of two numbers";
        return std::nullopt;
    }
    const glm::vec2 p(a[0].get<float>(), a[1].get<float>());
    // JSON has no infinity, but a number such as 1e39 is valid there and too large for a float.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) why = std::string("\"") + key + "\" must be finite";
    return p;
}

// Accepts lower-case digits only, and refuses an empty string.
bool isHexDigits(const nlohmann::json& v) {
    return v.is_string() && !v.get<std::string>().empty() &&
           v.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Expects the "recording" key to be present, which Parse has checked. Unknown keys are refused, so
// a misspelt optional key such as "saves" is reported and not silently dropped.
std::optional<RecordingHeader> headerOf(const nlohmann::json& v, std::string& why) {
    for (const auto& [key, value] : v.items()) {
        if (key != "recording" && key != "seed" && key != "dataVersion" && key != "scene" && key != "screen" && key != "saves") {
            why = "unknown key \"" + key + "\" in the recording's header (recording, seed, dataVersion, scene, screen, saves)";
            return std::nullopt;
        }
    }
    const nlohmann::json& format = v.at("recording");
    if (!format.is_number_integer() || format.get<std::int64_t>() != RecordingHeader::kFormat) {
        why = "a recording of format " + format.dump() + ", this game reads format " + std::to_string(RecordingHeader::kFormat);
        return std::nullopt;
    }
    RecordingHeader h;
    // The key is required even when there is no seed: null says so outright and leaves h.seed
    // empty.
    if (!v.contains("seed") || !(v.at("seed").is_null() || v.at("seed").is_number_unsigned())) {
        why = "\"seed\" must be a whole number from 0 up, or null";
        return std::nullopt;
    }
    if (!v.at("seed").is_null()) h.seed = v.at("seed").get<std::uint64_t>();
    if (!v.contains("dataVersion") || !isHexDigits(v.at("dataVersion"))) {
        why = "\"dataVersion\" must be the data's version (hex digits)";
        return std::nullopt;
    }
    h.dataVersion = v.at("dataVersion").get<std::string>();
    if (!v.contains("scene") || !v.at("scene").is_number_integer()) {
        why = "\"scene\" must be a scene's build index";
        return std::nullopt;
    }
    h.scene = v.at("scene").get<int>();
    std::string pairWhy;
    const std::optional<glm::vec2> screen = pairOf(v, "screen", pairWhy);
    // A missing "screen" leaves pairWhy empty and a non-finite one still returns a pair, hence
    // both tests. The lower limit of 1 also keeps the truncation to whole pixels below from giving
    // 0.
    if (!screen || !pairWhy.empty() || screen->x < 1 || screen->y < 1 || screen->x > 16384 || screen->y > 16384) {
        why = "\"screen\" must be the screen's width and height in pixels";
        return std::nullopt;
    }
    h.screen = glm::ivec2(*screen);
    if (v.contains("saves")) {
        if (!isHexDigits(v.at("saves"))) {
            why = "\"saves\" must be the saves' fingerprint (hex digits)";
            return std::nullopt;
        }
        h.saves = v.at("saves").get<std::string>();
    }
    return h;
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<InputScript> script = Parse(text.str(), error);
    if (!script) error = path + ": " + error;
    return script;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    bool first = true;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Blank lines are skipped but still counted, so the number in a message matches the file.
        // The \r covers files with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string at = "line " + std::to_string(number) + ": ";
        // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
        const nlohmann::json v = nlohmann::json::parse(line, nullptr, false);
        if (v.is_discarded() || !v.is_object()) {
            error = at + "not a JSON object";
            return std::nullopt;
        }
        const bool isHeader = v.contains("recording");
        if (isHeader) {
            // `first` is cleared by the first line that is not blank, so empty lines may come
            // before the header.
            if (!first) {
                error = at + "a recording's header belongs on the first line";
                return std::nullopt;
            }
            std::string why;
            script.header_ = headerOf(v, why);
            if (!script.header_) {
                error = at + why;
                return std::nullopt;
            }
            first = false;
            continue;
        }
        first = false;
        if (!v.contains("frame") || !v.at("frame").is_number_integer() || v.at("frame").get<std::int64_t>() < 1) {
            error = at + "\"frame\" must be a whole number from 1 up";
            return std::nullopt;
        }
        for (const auto& [key, value] : v.items()) {
            if (key != "frame" && key != "axes" && key != "tap" && key != "press" && key != "lift" && key != "back") {
                error = at + "unknown key \"" + key + "\" (frame, axes, tap, press, lift, back)";
                return std::nullopt;
            }
        }
        Entry e;
        e.frame = v.at("frame").get<std::int64_t>();
        std::string why;
        e.axes = pairOf(v, "axes", why);
        // Each step runs only while `why` is empty, so the first problem on the line is the one
        // reported.
        if (why.empty()) e.tap = pairOf(v, "tap", why);
        if (why.empty()) e.press = pairOf(v, "press", why);
        if (why.empty()) e.lift = pairOf(v, "lift", why);
        if (why.empty() && v.contains("back")) {
            if (v.at("back") != true) why = "\"back\" can only be true";
            e.back = true;
        }
        if (!why.empty()) {
            error = at + why;
            return std::nullopt;
        }
        const int pointerActions = (e.tap ? 1 : 0) + (e.press ? 1 : 0) + (e.lift ? 1 : 0);
        if (!e.axes && pointerActions == 0 && !e.back) {
            error = at + "needs \"axes\", \"tap\", \"press\", \"lift\" or \"back\"";
            return std::nullopt;
        }
        if (pointerActions > 1) {
            error = at + "one pointer action a line (tap, press or lift)";
            return std::nullopt;
        }
        if (e.axes && (std::abs(e.axes->x) > 1.0f || std::abs(e.axes->y) > 1.0f)) {
            error = at + "\"axes\" lie in -1..1";
            return std::nullopt;
        }
        script.entries_.push_back(e);
    }
    // The sort must be stable: a lift and a new press on the same frame are two lines, and
    // swapping them would end the new press.
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return script;
}

// Searches from next_ on, so entries already played keep their places and next_ stays valid. An
// entry goes after those of the same frame: with 5, 8 and 8 waiting, another 8 lands last. One for
// a frame already past lands at next_ and plays at the next Apply.
void InputScript::Add(const Entry& entry) {
    auto at = std::upper_bound(entries_.begin() + static_cast<std::ptrdiff_t>(next_), entries_.end(), entry.frame,
                               [](std::int64_t frame, const Entry& e) { return frame < e.frame; });
    entries_.insert(at, entry);
}

// Writes the entries alone, without the recording header. Numbers are in reference coordinates, as
// Parse reads them.
std::string InputScript::Text() const {
    std::string text;
    for (const Entry& e : entries_) {
        nlohmann::json line{{"frame", e.frame}};
        if (e.axes) line["axes"] = {e.axes->x, e.axes->y};
        if (e.tap) line["tap"] = {e.tap->x, e.tap->y};
        if (e.press) line["press"] = {e.press->x, e.press->y};
        if (e.lift) line["lift"] = {e.lift->x, e.lift->y};
        if (e.back) line["back"] = true;
        text += line.dump();
        text += '\n';
    }
    return text;
}

// Works in a fixed order: the lift of an earlier tap, then a press still held, then the entries
// now due, then the stick. Later steps overwrite earlier ones, so an entry of this frame wins over
// what was carried in.
void InputScript::Apply(std::int64_t frame, engine::InputState& state) {
    const glm::vec2 size = state.drawableSize.x > 0 && state.drawableSize.y > 0 ? glm::vec2(state.drawableSize) : kReference;
    // On a 540x960 window the reference point (200, 400) becomes pixel (100, 200). Without a
    // window size the scale is 1.
    const auto toPixels = [&](glm::vec2 reference) { return reference * (size / kReference); };
    if (tapReleaseFrame_ && *tapReleaseFrame_ <= frame) {
        // Each frame's state starts afresh: without its position the lift
        // would land elsewhere and the tap would click nothing.
        state.pointer.position = tapPosition_;
        state.pointer.held = false;
        state.pointer.released = true;
        tapReleaseFrame_.reset();
    }
    if (pressedAt_) {
        // A press stays down, where it last moved to, until its lift.
        state.pointer.position = *pressedAt_;
        state.pointer.held = true;
        state.pointer.isTouch = true;
    }
    // Takes every entry up to this frame, so those of skipped frames are caught up here, in order.
    for (; next_ < entries_.size() && entries_[next_].frame <= frame; ++next_) {
        const Entry& e = entries_[next_];
        if (e.axes) axes_ = *e.axes;
        if (e.tap) {
            state.pointer.position = toPixels(*e.tap);
            tapPosition_ = state.pointer.position;
            state.pointer.wentDown = true;
            state.pointer.held = true;
            // Clears the release an earlier tap may have set above, so the frame shows the new tap
            // going down.
            state.pointer.released = false;
            state.pointer.isTouch = true;
            tapReleaseFrame_ = frame + 1;
        }
        if (e.press) {
            state.pointer.position = toPixels(*e.press);
            // Only the first press goes down; one that follows before the lift is a move of the
            // same finger.
            if (!pressedAt_) state.pointer.wentDown = true;
            state.pointer.held = true;
            state.pointer.isTouch = true;
            pressedAt_ = state.pointer.position;
        }
        if (e.lift) {
            state.pointer.position = toPixels(*e.lift);
            state.pointer.held = false;
            state.pointer.released = true;
            state.pointer.isTouch = true;
            pressedAt_.reset();
        }
        if (e.back) {
            state.keysDown[static_cast<std::size_t>(engine::Key::Escape)] = true;
            state.keysPressed[static_cast<std::size_t>(engine::Key::Escape)] = true;
        }
    }
    // A centred stick leaves the gamepad state as it came in, so a real gamepad is not overridden.
    if (axes_ != glm::vec2(0.0f)) {
        // The stick as a gamepad's: the HUD feeds it to the on-screen stick.
        state.gamepad.connected = true;
        state.gamepad.leftStick = axes_;
    }
}

// The ordered JSON type keeps the keys in the order written here. An absent seed is written as
// null because headerOf insists on the key, while empty saves are left out because it refuses an
// empty string.
std::string InputScript::HeaderLine(const RecordingHeader& header) {
    nlohmann::ordered_json line;
    line["recording"] = RecordingHeader::kFormat;
    line["seed"] = header.seed ? nlohmann::ordered_json(*header.seed) : nlohmann::ordered_json(nullptr);
    line["dataVersion"] = header.dataVersion;
    line["scene"] = header.scene;
    line["screen"] = {header.screen.x, header.screen.y};
    if (!header.saves.empty()) line["saves"] = header.saves;
    return line.dump();
}

// Uses the same fallback size as Apply, so the two undo each other on one screen: pixel (100, 200)
// at 540x960 gives (200, 400) again.
glm::vec2 InputScript::ToReference(glm::vec2 pixels, glm::ivec2 size) {
    const glm::vec2 s = size.x > 0 && size.y > 0 ? glm::vec2(size) : kReference;
    return pixels * (kReference / s);
}
