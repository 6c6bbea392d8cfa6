/*
 * Draws a WorldLayout as a picture seen from above. DrawWorldLayout measures the layout, picks a
 * scale, sizes the canvas and fills one Projection, which the helpers use to turn world positions
 * into pixels. Painting runs from back to front, since a later shape covers an earlier one: ground
 * and domes, walls, mother base, track with its stops, area markers, and last the legend. Sizes
 * multiplied by unit grow with the map, while plain numbers are pixels and stay fixed.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "app/map_command.h"

namespace {

constexpr float kMargin = 40.0f;
constexpr float kLegendWidth = 300.0f;
constexpr float kTitleHeight = 50.0f;
constexpr float kTargetMapHeight = 1500.0f;

const glm::vec4 kBackground{0.10f, 0.11f, 0.13f, 1.0f};
const glm::vec4 kSafeGround{0.30f, 0.45f, 0.30f, 1.0f};
const glm::vec4 kToxicGround{0.36f, 0.30f, 0.45f, 1.0f};
const glm::vec4 kGroundEdge{0.85f, 0.85f, 0.85f, 0.6f};
const glm::vec4 kBorder{1.0f, 0.80f, 0.15f, 1.0f};
const glm::vec4 kGate{0.95f, 0.20f, 0.20f, 1.0f};
const glm::vec4 kAttackPad{1.0f, 0.45f, 0.10f, 1.0f};
const glm::vec4 kSpawn{0.30f, 1.0f, 0.40f, 1.0f};
const glm::vec4 kGenerator{0.25f, 0.85f, 1.0f, 1.0f};
const glm::vec4 kDome{0.25f, 0.85f, 1.0f, 0.18f};
const glm::vec4 kUnlockPad{1.0f, 1.0f, 0.55f, 1.0f};
const glm::vec4 kEnemyBase{0.75f, 0.10f, 0.15f, 1.0f};
const glm::vec4 kTrack{0.95f, 0.95f, 0.95f, 1.0f};
const glm::vec4 kMotherBase{0.95f, 0.30f, 0.85f, 1.0f};
const glm::vec4 kWall{0.55f, 0.53f, 0.50f, 1.0f};
const glm::vec4 kText{0.95f, 0.95f, 0.95f, 1.0f};
const glm::vec4 kDimText{0.75f, 0.75f, 0.75f, 1.0f};

// World x/z to pixels: +x to the right, +z (the way the chain runs) up.
struct Projection {
    glm::vec2 worldMin{0.0f};
    float worldTop = 0.0f;
    float pixelsPerUnit = 1.0f;
    glm::vec2 operator()(const glm::vec3& p) const {
        // The map's top-left corner lands at pixel (40, 90). At 10 pixels a unit, a point 5 right
        // of worldMin.x and 3 below worldTop lands at (90, 120). z is subtracted from the top
        // because pixel rows count downwards.
        return {kMargin + (p.x - worldMin.x) * pixelsPerUnit, kTitleHeight + kMargin + (worldTop - p.z) * pixelsPerUnit};
    }
    glm::vec2 operator()(glm::vec2 xz) const { return (*this)(glm::vec3(xz.x, 0.0f, xz.y)); }
};

std::string formatSeconds(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(v));
    return text;
}

void label(MapCanvas& canvas, glm::vec2 at, const std::string& text, float scale, glm::vec4 colour) {
    // A dark copy one pixel down and right goes first, as a shadow that sets the text off from the
    // ground.
    canvas.text(at + glm::vec2(1.0f), text, scale, glm::vec4(0.0f, 0.0f, 0.0f, 0.8f));
    canvas.text(at, text, scale, colour);
}

// Draws a bar as long as the band is wide, centred on it and at right angles to its forward
// direction: forward (0, 0, 1) gives a bar along x.
void band(MapCanvas& canvas, const Projection& to, const LayoutBand& b, float thickness, glm::vec4 colour, bool arrow) {
    glm::vec3 across = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), b.forward);
    // A forward that is zero or points straight up or down leaves nothing to normalise; the bar
    // then runs along x.
    if (glm::length(across) < 1e-4f) across = glm::vec3(1.0f, 0.0f, 0.0f);
    across = glm::normalize(across) * (b.width * 0.5f);
    canvas.line(to(b.centre - across), to(b.centre + across), thickness, colour);
    if (!arrow) return;
    // Points into the area the border guards.
    const glm::vec3 f = glm::normalize(glm::vec3(b.forward.x, 0.0f, b.forward.z));
    const glm::vec3 side = glm::normalize(across) * 1.2f;
    canvas.triangle(to(b.centre + f * 2.5f), to(b.centre - side), to(b.centre + side), colour);
}

void square(MapCanvas& canvas, glm::vec2 c, float half, glm::vec4 colour) {
    canvas.fillRect(c - glm::vec2(half), c + glm::vec2(half), colour);
}

void drawArea(MapCanvas& canvas, const Projection& to, const LayoutArea& area, float unit) {
    // Up is +z, so the top-left pixel corner pairs the smallest x with the largest z.
    const glm::vec2 lo = to(glm::vec2(area.groundMin.x, area.groundMax.y));
    const glm::vec2 hi = to(glm::vec2(area.groundMax.x, area.groundMin.y));
    canvas.fillRect(lo, hi, area.number == 0 ? kSafeGround : kToxicGround);
    canvas.outlineRect(lo, hi, 2.0f, kGroundEdge);
    for (const LayoutGenerator& g : area.generators) {
        canvas.fillCircle(to(g.marker.position), g.domeRadius * unit, kDome);
        canvas.ring(to(g.marker.position), g.domeRadius * unit, 2.0f, glm::vec4(glm::vec3(kGenerator), 0.7f));
    }
    const std::string title = area.number == 0 ? "Area 0 (start)" : "Area " + std::to_string(area.number) + " (zone " + std::to_string(area.number) + ")";
    // Low on the left: the top of an area is where the next attack pad stands.
    const glm::vec2 at(lo.x + 6.0f, hi.y - 3.2f * unit - 36.0f);
    label(canvas, at, title, 2.0f, kText);
    label(canvas, at + glm::vec2(0.0f, 18.0f), area.name + "  track " + formatSeconds(area.splineValue), 1.4f, kDimText);
}

void drawAreaMarkers(MapCanvas& canvas, const Projection& to, const LayoutArea& area, float unit) {
    // The floor of 3 pixels keeps a bar visible at a small scale: at 2 pixels a unit, 0.8 units
    // would be only 1.6.
    if (area.hasBorder) band(canvas, to, area.border, std::max(3.0f, unit * 0.8f), kBorder, true);
    if (area.hasGate) band(canvas, to, area.gate, std::max(3.0f, unit * 0.6f), kGate, false);
    for (const glm::vec3& pad : area.attackPads) {
        square(canvas, to(pad), unit * 2.0f, kAttackPad);
        label(canvas, to(pad) + glm::vec2(unit * 2.2f, -6.0f), "attack " + std::to_string(area.number), 1.4f, kAttackPad);
    }
    for (const glm::vec3& spawn : area.spawnPoints) {
        const glm::vec2 p = to(spawn);
        canvas.triangle(p + glm::vec2(0.0f, -unit * 1.4f), p + glm::vec2(-unit * 1.2f, unit), p + glm::vec2(unit * 1.2f, unit), kSpawn);
        label(canvas, p + glm::vec2(unit * 1.4f, -4.0f), "spawn " + std::to_string(area.number), 1.2f, kSpawn);
    }
    for (const LayoutGenerator& g : area.generators) {
        square(canvas, to(g.marker.position), unit * 1.2f, kGenerator);
        for (const glm::vec3& pad : g.pads) canvas.outlineRect(to(pad) - glm::vec2(unit * 1.5f), to(pad) + glm::vec2(unit * 1.5f), 2.0f, kUnlockPad);
        label(canvas, to(g.marker.position) + glm::vec2(unit * 1.5f, 4.0f), g.marker.name, 1.3f, kGenerator);
    }
    for (const LayoutMarker& base : area.enemyBases) {
        canvas.fillCircle(to(base.position), unit * 2.0f, kEnemyBase);
        canvas.ring(to(base.position), unit * 2.0f, 2.0f, kText);
        label(canvas, to(base.position) + glm::vec2(-MapCanvas::textWidth(base.name, 1.3f) * 0.5f, unit * 2.3f), base.name, 1.3f, kText);
    }
}

void drawWall(MapCanvas& canvas, const Projection& to, const LayoutWall& wall) {
    // size is the full width and depth, so half of each leads from the centre to a corner. right
    // and forward carry the wall's rotation.
    const glm::vec3 r = wall.right * (wall.size.x * 0.5f), f = wall.forward * (wall.size.y * 0.5f);
    const glm::vec2 a = to(wall.centre - r - f), b = to(wall.centre + r - f), c = to(wall.centre + r + f),
                    d = to(wall.centre - r + f);
    // Two triangles, since fillRect cannot draw a turned wall. Pixels on the shared diagonal may
    // be painted twice, which an opaque colour does not show.
    canvas.triangle(a, b, c, kWall);
    canvas.triangle(a, c, d, kWall);
}

void drawLegend(MapCanvas& canvas, float left) {
    float y = kTitleHeight + kMargin;
    // Rows share y: the marker is handed its centre, the name is written beside it, then y moves
    // down 30 pixels for the next call.
    const auto row = [&](const std::string& name, auto&& marker) {
        marker(glm::vec2(left + 14.0f, y + 8.0f));
        canvas.text({left + 34.0f, y + 2.0f}, name, 1.6f, kText);
        y += 30.0f;
    };
    canvas.text({left, y - 24.0f}, "Legend", 2.0f, kText);
    row("start area (safe ground)", [&](glm::vec2 p) { square(canvas, p, 8.0f, kSafeGround); });
    row("zone (toxic ground)", [&](glm::vec2 p) { square(canvas, p, 8.0f, kToxicGround); });
    row("toxic border, arrow inwards", [&](glm::vec2 p) { canvas.line(p - glm::vec2(9, 0), p + glm::vec2(9, 0), 4.0f, kBorder); });
    row("laser gate", [&](glm::vec2 p) { canvas.line(p - glm::vec2(9, 0), p + glm::vec2(9, 0), 4.0f, kGate); });
    row("attack pad", [&](glm::vec2 p) { square(canvas, p, 6.0f, kAttackPad); });
    row("spawn point", [&](glm::vec2 p) { canvas.triangle(p + glm::vec2(0, -7), p + glm::vec2(-6, 6), p + glm::vec2(6, 6), kSpawn); });
    row("generator", [&](glm::vec2 p) { square(canvas, p, 5.0f, kGenerator); });
    row("generator unlock pad", [&](glm::vec2 p) { canvas.outlineRect(p - glm::vec2(6), p + glm::vec2(6), 2.0f, kUnlockPad); });
    row("safe dome (full size)", [&](glm::vec2 p) { canvas.fillCircle(p, 8.0f, kDome); canvas.ring(p, 8.0f, 2.0f, kGenerator); });
    row("enemy base", [&](glm::vec2 p) { canvas.fillCircle(p, 7.0f, kEnemyBase); });
    row("payload track, area stops", [&](glm::vec2 p) { canvas.line(p - glm::vec2(9, 0), p + glm::vec2(9, 0), 2.0f, kTrack); canvas.fillCircle(p, 4.0f, kTrack); });
    row("mother base", [&](glm::vec2 p) { square(canvas, p, 8.0f, kMotherBase); });
    row("wall, cliff (solid)", [&](glm::vec2 p) { canvas.fillRect(p - glm::vec2(9, 3), p + glm::vec2(9, 3), kWall); });
}

// Walks the polyline to the point at a share of its length. With steps of 10 and 30 and a fraction
// of 0.5, 20 is wanted: the first step uses up 10, and the other 10 is a third of the second. An
// empty track gives the origin.
glm::vec3 trackPointAt(const std::vector<glm::vec3>& track, float fraction) {
    if (track.empty()) return glm::vec3(0.0f);
    float total = 0.0f;
    for (std::size_t i = 1; i < track.size(); ++i) total += glm::length(track[i] - track[i - 1]);
    float wanted = std::clamp(fraction, 0.0f, 1.0f) * total;
    for (std::size_t i = 1; i < track.size(); ++i) {
        const float step = glm::length(track[i] - track[i - 1]);
        // Repeated points make a step of 0, skipped here so that nothing is divided by it.
        if (wanted <= step && step > 0.0f) return track[i - 1] + (track[i] - track[i - 1]) * (wanted / step);
        wanted -= step;
    }
    // Reached by a track of one point, or when rounding leaves a little over after the last step.
    return track.back();
}

}  // namespace

MapCanvas DrawWorldLayout(const WorldLayout& layout, const std::string& title) {
    glm::vec2 lo = layout.min() - glm::vec2(4.0f), hi = layout.max() + glm::vec2(4.0f);
    const glm::vec2 extent = glm::max(hi - lo, glm::vec2(1.0f));
    Projection to;
    to.worldMin = lo;
    to.worldTop = hi.y;
    // Aims at a map 1500 pixels high: 100 units give 15 pixels a unit, 1000 would give 1.5 and are
    // held at 2, 10 would give 150 and are held at 40.
    to.pixelsPerUnit = std::clamp(kTargetMapHeight / extent.y, 2.0f, 40.0f);
    const float unit = to.pixelsPerUnit;
    // One margin left of the map and two between it and the legend, which takes the last 300
    // pixels.
    const int width = static_cast<int>(std::ceil(kMargin * 3.0f + extent.x * unit + kLegendWidth));
    // The floor of 420 is room for the legend, whose 13 rows of 30 pixels need 390 even beside a
    // low map.
    const int height = static_cast<int>(std::ceil(kTitleHeight + kMargin * 2.0f + std::max(extent.y * unit, 420.0f)));
    MapCanvas canvas(width, height, kBackground);
    canvas.text({kMargin, 14.0f}, title, 3.0f, kText);

    for (const LayoutArea& area : layout.areas) drawArea(canvas, to, area, unit);
    for (const LayoutWall& wall : layout.walls) drawWall(canvas, to, wall);
    if (layout.hasMotherBase) {
        const glm::vec2 p = to(layout.motherBase.position);
        square(canvas, p, unit * 4.0f, kMotherBase);
        label(canvas, p + glm::vec2(unit * 4.5f, -6.0f), layout.motherBase.name, 1.8f, kMotherBase);
    }
    float along = 0.0f;  // dashed: 2 units drawn, 1 left out
    for (std::size_t i = 1; i < layout.track.size(); ++i) {
        along += glm::length(layout.track[i] - layout.track[i - 1]);
        // The choice is made for a whole step, by the distance at its end: with steps of 1 unit,
        // those ending at 1, 3 and 4 are drawn and those ending at 2 and 5 left out.
        if (std::fmod(along, 3.0f) < 2.0f) canvas.line(to(layout.track[i - 1]), to(layout.track[i]), 2.5f, kTrack);
    }
    for (const LayoutArea& area : layout.areas) {
        if (layout.track.empty()) break;
        // The area's spline value over the track's duration is taken as a share of the track's
        // length.
        const glm::vec2 stop = to(trackPointAt(layout.track, area.splineValue / layout.trackDuration));
        canvas.fillCircle(stop, unit * 0.9f, kTrack);
    }
    for (const LayoutArea& area : layout.areas) drawAreaMarkers(canvas, to, area, unit);
    drawLegend(canvas, static_cast<float>(width) - kLegendWidth);
    return canvas;
}
