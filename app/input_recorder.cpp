#include "app/input_recorder.h"

#include "engine/input_state.h"

namespace {

nlohmann::ordered_json pair(glm::vec2 v) { return {v.x, v.y}; }

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, const RecordingHeader& header, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "--record: cannot write " + path;
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(std::move(out), header));
}

void InputRecorder::flushLine() {
    if (line_.size() > 1) {
        out_ << line_.dump() << '\n';
        out_.flush();
        if (!out_) ok_ = false;
    }
    line_ = nlohmann::ordered_json();
}

void InputRecorder::addPointer(const char* action, glm::vec2 at) {
    // One pointer action a line: a second one in the same frame (let go and
    // pressed again) goes on a line of its own, after the first.
    if (line_.contains("tap") || line_.contains("press") || line_.contains("lift")) {
        const nlohmann::ordered_json frame = line_["frame"];
        flushLine();
        line_["frame"] = frame;
    }
    line_[action] = pair(at);
}

void InputRecorder::Observe(std::int64_t frame, const engine::InputState& fed) {
    if (closed_) return;
    if (!headerWritten_) {
        // The screen the taps were scaled to: a replay lays itself out the same.
        if (fed.drawableSize.x > 0 && fed.drawableSize.y > 0) header_.screen = fed.drawableSize;
        if (header_.screen.x <= 0) header_.screen = glm::ivec2(InputScript::kReference);
        out_ << InputScript::HeaderLine(header_) << '\n';
        out_.flush();
        headerWritten_ = true;
    }
    const engine::PointerState& p = fed.pointer;
    const glm::vec2 at = InputScript::ToReference(p.position, header_.screen);

    // Settle the press held back on the last frame's line, then write that line.
    bool tapEnded = false;
    if (pendingDown_) {
        if (!p.held && p.released && !p.wentDown && at == *pendingDown_) {
            addPointer("tap", *pendingDown_);
            tapEnded = true;
        } else {
            addPointer("press", *pendingDown_);
            heldAt_ = pendingDown_;
        }
        pendingDown_.reset();
    }
    flushLine();
    line_["frame"] = frame;

    const glm::vec2 axes = fed.movementAxes();
    if (axes != axes_) {
        line_["axes"] = pair(axes);
        axes_ = axes;
    }
    if (!tapEnded) {
        if (heldAt_) {
            if (!p.held || p.wentDown) {
                addPointer("lift", p.wentDown ? *heldAt_ : at);
                heldAt_.reset();
            } else if (at != *heldAt_) {
                addPointer("press", at);
                heldAt_ = at;
            }
        }
        if (p.wentDown) {
            if (p.held) {
                pendingDown_ = at;
            } else {
                addPointer("tap", at);  // down and up within one frame
            }
        }
    }
    if (fed.wasPressed(engine::Key::Escape) || fed.gamepad.bPressed) line_["back"] = true;
}

void InputRecorder::Close() {
    if (closed_) return;
    if (pendingDown_) {
        addPointer("press", *pendingDown_);
        pendingDown_.reset();
    }
    if (!line_.is_null()) flushLine();
    out_.flush();
    closed_ = true;
}
