/*
 * Draws shapes and text into an RGBA image held in memory. A shape method works out a bounding box
 * in pixels, tests the pixels in it and hands the hits to blend, which clips to the image and
 * mixes the colour in. Callers may therefore draw partly or wholly outside the canvas. Nothing but
 * the image is kept, so the order of calls decides what lies on top. Text becomes small rectangles
 * from stb_easy_font and takes the same path through fillRect.
 */
#include "app/map_canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wpedantic"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace {

// The font's vertices: position (3 floats) and a colour (4 bytes).
struct FontVertex {
    float x, y, z;
    unsigned char colour[4];
};

}  // namespace

// Width and height are set before the fill because blend checks against them. The fill ignores the
// background's own alpha and blends at 1, which replaces the zeroed pixels outright.
MapCanvas::MapCanvas(int width, int height, glm::vec4 background) {
    image_.width = width;
    image_.height = height;
    image_.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) blend(x, y, glm::vec4(glm::vec3(background), 1.0f));
}

void MapCanvas::blend(int x, int y, glm::vec4 colour) {
    if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) * 4;
    const float a = std::clamp(colour.a, 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c) {
        const float old = image_.rgba[at + static_cast<std::size_t>(c)] / 255.0f;
        // Alpha is the share of the new colour: a stored 51 (0.2) under a channel of 1.0 at alpha
        // 0.5 gives 0.6, stored as 153.
        const float mixed = old * (1.0f - a) + std::clamp(colour[c], 0.0f, 1.0f) * a;
        image_.rgba[at + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(std::lround(mixed * 255.0f));
    }
    // The canvas stays opaque whatever alpha was drawn.
    image_.rgba[at + 3] = 255;
}

void MapCanvas::fillRect(glm::vec2 lo, glm::vec2 hi, glm::vec4 colour) {
    // Corners may come in any order. Rounding outwards also fills pixels that are only partly
    // covered: x from 2.3 to 4.1 gives 2 up to, but not including, 5.
    const int x0 = static_cast<int>(std::floor(std::min(lo.x, hi.x))), x1 = static_cast<int>(std::ceil(std::max(lo.x, hi.x)));
    const int y0 = static_cast<int>(std::floor(std::min(lo.y, hi.y))), y1 = static_cast<int>(std::ceil(std::max(lo.y, hi.y)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blend(x, y, colour);
}

void MapCanvas::outlineRect(glm::vec2 lo, glm::vec2 hi, float thickness, glm::vec4 colour) {
    // The lines have round ends that overlap at the corners, so a translucent colour is blended
    // twice there.
    line({lo.x, lo.y}, {hi.x, lo.y}, thickness, colour);
    line({hi.x, lo.y}, {hi.x, hi.y}, thickness, colour);
    line({hi.x, hi.y}, {lo.x, hi.y}, thickness, colour);
    line({lo.x, hi.y}, {lo.x, lo.y}, thickness, colour);
}

void MapCanvas::fillCircle(glm::vec2 centre, float radius, glm::vec4 colour) {
    const int x0 = static_cast<int>(std::floor(centre.x - radius)), x1 = static_cast<int>(std::ceil(centre.x + radius));
    const int y0 = static_cast<int>(std::floor(centre.y - radius)), y1 = static_cast<int>(std::ceil(centre.y + radius));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) <= radius) blend(x, y, colour);
}

void MapCanvas::ring(glm::vec2 centre, float radius, float thickness, glm::vec4 colour) {
    const float outer = radius + thickness * 0.5f, inner = radius - thickness * 0.5f;
    const int x0 = static_cast<int>(std::floor(centre.x - outer)), x1 = static_cast<int>(std::ceil(centre.x + outer));
    const int y0 = static_cast<int>(std::floor(centre.y - outer)), y1 = static_cast<int>(std::ceil(centre.y + outer));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
            if (d <= outer && d >= inner) blend(x, y, colour);
        }
}

void MapCanvas::line(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 colour) {
    // Half a pixel at least, so a thin line does not slip between pixel centres.
    const float half = std::max(0.5f, thickness * 0.5f);
    const glm::vec2 lo = glm::min(a, b) - half, hi = glm::max(a, b) + half;
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    for (int y = static_cast<int>(std::floor(lo.y)); y <= static_cast<int>(std::ceil(hi.y)); ++y)
        for (int x = static_cast<int>(std::floor(lo.x)); x <= static_cast<int>(std::ceil(hi.x)); ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            // t is the nearest point's place along the segment, held to 0..1 for round ends. A
            // zero-length segment takes 0 and becomes a dot, with no division by zero.
            const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            if (glm::length(p - (a + ab * t)) <= half) blend(x, y, colour);
        }
}

void MapCanvas::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 colour) {
    const glm::vec2 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
    const auto edge = [](glm::vec2 p, glm::vec2 q, glm::vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    const float area = edge(a, b, c);
    if (area == 0.0f) return;
    for (int y = static_cast<int>(std::floor(lo.y)); y <= static_cast<int>(std::ceil(hi.y)); ++y)
        for (int x = static_cast<int>(std::floor(lo.x)); x <= static_cast<int>(std::ceil(hi.x)); ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            // Dividing by the signed area makes the weights positive inside for either winding.
            const float w0 = edge(b, c, p) / area, w1 = edge(c, a, p) / area, w2 = edge(a, b, p) / area;
            if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f) blend(x, y, colour);
        }
}

void MapCanvas::text(glm::vec2 at, const std::string& text, float scale, glm::vec4 colour) {
    // stb_easy_font takes a non-const char pointer, so it gets a copy ending in a zero.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    // Room for 64 quads a character; an empty text still gets a buffer.
    std::vector<FontVertex> quads(4 * 64 * std::max<std::size_t>(1, text.size()));
    const int count = stb_easy_font_print(0.0f, 0.0f, copy.data(), nullptr, quads.data(),
                                          static_cast<int>(quads.size() * sizeof(FontVertex)));
    for (int q = 0; q < count; ++q) {
        const FontVertex& tl = quads[static_cast<std::size_t>(q) * 4];
        // Vertices 0 and 2 are opposite corners of the quad, which is all fillRect needs.
        const FontVertex& br = quads[static_cast<std::size_t>(q) * 4 + 2];
        fillRect(at + glm::vec2(tl.x, tl.y) * scale, at + glm::vec2(br.x, br.y) * scale, colour);
    }
}

float MapCanvas::textWidth(const std::string& text, float scale) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return static_cast<float>(stb_easy_font_width(copy.data())) * scale;
}
