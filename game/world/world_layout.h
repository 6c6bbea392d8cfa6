#pragma once
// A world's layout read from its built scene tree: where the areas, their
// borders, pads, gates, spawn points, buildings, the payload's track and
// the mother base are, seen from above. For maps and for checking the data;
// it reads fields only, so a tree built as never-live template objects
// (no hooks run) reads the same as a live scene.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine { class GameObject; }

struct LayoutMarker {
    std::string name;
    glm::vec3 position{0.0f};
};

// A straight band across the ground (a toxic border, a laser gate).
struct LayoutBand {
    glm::vec3 centre{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // across the band; into the area for borders
    float width = 0.0f;
};

struct LayoutGenerator {
    LayoutMarker marker;
    float domeRadius = 0.0f;  // at the dome's full scale
    std::vector<glm::vec3> pads;
};

struct LayoutArea {
    int number = 0;
    std::string name;
    glm::vec2 groundMin{0.0f}, groundMax{0.0f};  // x and z
    float splineValue = 0.0f;
    bool hasBorder = false;
    LayoutBand border;
    bool hasGate = false;
    LayoutBand gate;
    std::vector<glm::vec3> attackPads;
    std::vector<glm::vec3> spawnPoints;
    std::vector<LayoutGenerator> generators;
    std::vector<LayoutMarker> enemyBases;
};

// A solid box of the scenery (a valley wall, a cliff): what keeps walkers in.
struct LayoutWall {
    glm::vec3 centre{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};  // its x and z axes on the ground
    glm::vec2 size{0.0f};  // along right and forward
};

struct WorldLayout {
    std::vector<LayoutArea> areas;  // in the area controller's order
    std::vector<glm::vec3> track;   // the payload's track as a polyline
    // Seconds of the payload's track animation: an area's track position
    // divided by it is where along the track the payload stops.
    float trackDuration = 1.0f;
    std::vector<LayoutWall> walls;  // outside the areas and their buildings
    bool hasMotherBase = false;
    LayoutMarker motherBase;

    // Bounds of everything placed (x and z).
    glm::vec2 min() const;
    glm::vec2 max() const;
};

WorldLayout ReadWorldLayout(const std::vector<engine::GameObject*>& roots);
