#include "app/input_script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input_state.h"

namespace {

std::optional<glm::vec2> pairOf(const nlohmann::json& v, const char* key, std::string& why) {
    if (!v.contains(key)) return std::nullopt;
    const nlohmann::json& a = v.at(key);
    if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number()) {
        why = std::string("\"") + key + "\" must be an array of two numbers";
        return std::nullopt;
    }
    const glm::vec2 p(a[0].get<float>(), a[1].get<float>());
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) why = std::string("\"") + key + "\" must be finite";
    return p;
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "--input: cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<InputScript> script = Parse(text.str(), error);
    if (!script) error = "--input " + path + ": " + error;
    return script;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const std::string at = "line " + std::to_string(number) + ": ";
        const nlohmann::json v = nlohmann::json::parse(line, nullptr, false);
        if (v.is_discarded() || !v.is_object()) {
            error = at + "not a JSON object";
            return std::nullopt;
        }
        if (!v.contains("frame") || !v.at("frame").is_number_integer() || v.at("frame").get<std::int64_t>() < 1) {
            error = at + "\"frame\" must be a whole number from 1 up";
            return std::nullopt;
        }
        for (const auto& [key, value] : v.items()) {
            if (key != "frame" && key != "axes" && key != "tap") {
                error = at + "unknown key \"" + key + "\" (frame, axes, tap)";
                return std::nullopt;
            }
        }
        Entry e;
        e.frame = v.at("frame").get<std::int64_t>();
        std::string why;
        e.axes = pairOf(v, "axes", why);
        if (why.empty()) e.tap = pairOf(v, "tap", why);
        if (!why.empty()) {
            error = at + why;
            return std::nullopt;
        }
        if (!e.axes && !e.tap) {
            error = at + "needs \"axes\" or \"tap\"";
            return std::nullopt;
        }
        if (e.axes && (std::abs(e.axes->x) > 1.0f || std::abs(e.axes->y) > 1.0f)) {
            error = at + "\"axes\" lie in -1..1";
            return std::nullopt;
        }
        script.entries_.push_back(e);
    }
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return script;
}

void InputScript::Apply(std::int64_t frame, engine::InputState& state) {
    if (tapReleaseFrame_ && *tapReleaseFrame_ <= frame) {
        // Each frame's state starts afresh: without its position the lift
        // would land elsewhere and the tap would click nothing.
        state.pointer.position = tapPosition_;
        state.pointer.held = false;
        state.pointer.released = true;
        tapReleaseFrame_.reset();
    }
    for (; next_ < entries_.size() && entries_[next_].frame <= frame; ++next_) {
        const Entry& e = entries_[next_];
        if (e.axes) axes_ = *e.axes;
        if (e.tap) {
            const glm::vec2 size = state.drawableSize.x > 0 ? glm::vec2(state.drawableSize) : kReference;
            state.pointer.position = *e.tap * (size / kReference);
            tapPosition_ = state.pointer.position;
            state.pointer.wentDown = true;
            state.pointer.held = true;
            state.pointer.released = false;
            state.pointer.isTouch = true;
            tapReleaseFrame_ = frame + 1;
        }
    }
    if (axes_ != glm::vec2(0.0f)) {
        // The stick as a gamepad's: the HUD feeds it to the on-screen stick.
        state.gamepad.connected = true;
        state.gamepad.leftStick = axes_;
    }
}
