#pragma once
// The screen-space canvas as the renderer receives it: a flat list of draw
// commands in painter's order. Positions are framebuffer pixels, origin top
// left. The canvas model (rect transforms, layouts, pointer routing) produces
// this list; the renderer only draws it.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct Rect {
    glm::vec2 position{0.0f};  // top-left corner
    glm::vec2 size{0.0f};
    glm::vec2 center() const { return position + size * 0.5f; }
    bool contains(glm::vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
};

// Plain shapes and icons the front end draws itself, so no sprite sheets are needed.
// Meaning must never rest on colour alone: every kind of marker also has its own shape.
enum class Icon : std::int32_t {
    None = 0,    // a filled rectangle (the image's own rounded rectangle)
    Circle,
    Ring,
    TriangleUp,
    TriangleDown,
    Diamond,
    Plus,
    Cross,
    Star,
    Chevron,     // points right; an arrow for waypoints and "next"
    Heart,
    Shield,
    RingedDisc,  // a disc with an inner ring
    Bolt,
    Pause,       // two bars
    Gear,
};

enum class FillMethod : std::int32_t { None = 0, Horizontal, Vertical, Radial360 };

enum class HorizontalAlign : std::int32_t { Left = 0, Center, Right };
enum class VerticalAlign : std::int32_t { Top = 0, Middle, Bottom };

struct CanvasPanel {
    Rect rect;
    glm::vec4 color{1.0f};
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f;  // 0 = filled; otherwise only a border this thick
};

struct CanvasImage {
    Rect rect;
    Icon icon = Icon::None;
    glm::vec4 color{1.0f};
    float cornerRadius = 0.0f;
    float rotationDegrees = 0.0f;  // clockwise on screen, about the rect centre
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;       // 0..1; horizontal fills from the left, vertical from the bottom, radial clockwise from the top
};

struct CanvasText {
    Rect rect;
    std::string text;  // UTF-8; "\n" breaks lines; <color=#RRGGBB> ... </color> runs
    float size = 24.0f;  // pixel height of the font
    glm::vec4 color{1.0f};
    HorizontalAlign align = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool bold = false;
    bool wrap = true;        // break lines at word boundaries to fit rect width
    glm::vec4 shadowColor{0.0f};  // a drop shadow down-right (size / 16 pixels, at least 1) when alpha > 0
};

// The picture of a ModelStage (RenderFrame::stages, by key) across the
// rect, tinted by `color`; nothing when the frame has no such stage.
struct CanvasStageImage {
    Rect rect;
    std::uint64_t stageKey = 0;
    glm::vec4 color{1.0f};
};

// Everything drawn after a PushClip until its PopClip is cut to the rect
// (intersected with any enclosing clip), like a mask.
struct CanvasPushClip {
    Rect rect;
};
struct CanvasPopClip {};

using CanvasCommand = std::variant<CanvasPanel, CanvasImage, CanvasText, CanvasPushClip, CanvasPopClip, CanvasStageImage>;

struct CanvasList {
    std::vector<CanvasCommand> commands;
    void panel(const CanvasPanel& p) { commands.emplace_back(p); }
    void image(const CanvasImage& i) { commands.emplace_back(i); }
    void text(const CanvasText& t) { commands.emplace_back(t); }
    // A new text command with default fields to fill in place. Its string
    // keeps a buffer from a text cleared earlier, so a list rebuilt every
    // frame stops allocating once warm (text(t) copies t's string anew).
    CanvasText& addText() {
        CanvasText& t = std::get<CanvasText>(commands.emplace_back(std::in_place_type<CanvasText>));
        if (!spareStrings_.empty()) {
            t.text = std::move(spareStrings_.back());
            spareStrings_.pop_back();
            t.text.clear();
        }
        return t;
    }
    void stageImage(const CanvasStageImage& i) { commands.emplace_back(i); }
    void pushClip(Rect r) { commands.emplace_back(CanvasPushClip{r}); }
    void popClip() { commands.emplace_back(CanvasPopClip{}); }
    void clear() {
        for (CanvasCommand& c : commands) {
            if (auto* t = std::get_if<CanvasText>(&c); t && t->text.capacity() > std::string().capacity()) {
                spareStrings_.push_back(std::move(t->text));
            }
        }
        commands.clear();
    }

private:
    std::vector<std::string> spareStrings_;
};

}  // namespace engine
