#pragma once
// A small software canvas for the layout map: filled and outlined shapes,
// thick lines and a built-in pixel font, blended over an RGBA image. No GL,
// no font files: the map draws the same on any machine.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/renderer.h"

class MapCanvas {
public:
    MapCanvas(int width, int height, glm::vec4 background);

    const platform::Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }

    void fillRect(glm::vec2 lo, glm::vec2 hi, glm::vec4 colour);
    void outlineRect(glm::vec2 lo, glm::vec2 hi, float thickness, glm::vec4 colour);
    void fillCircle(glm::vec2 centre, float radius, glm::vec4 colour);
    void ring(glm::vec2 centre, float radius, float thickness, glm::vec4 colour);
    void line(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 colour);
    void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour);
    // Text with its top-left corner at `at`; `scale` multiplies the 7-pixel-high font.
    void text(glm::vec2 at, const std::string& text, float scale, glm::vec4 colour);
    static float textWidth(const std::string& text, float scale);

private:
    void blend(int x, int y, glm::vec4 colour);
    platform::Image image_;
};
