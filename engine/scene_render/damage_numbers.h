#pragma once
// Floating damage numbers: a number shown at a world position that rises,
// pops and fades over a short time of scaled (game) time, then is gone.
//
// DamageNumberSpawner is the authored template of a look (colour, size,
// lifetime); spawn() hands a number to the Engine's WorldUiSystem, whose pool
// keeps it alive on its own, so a number outlives the unit that was hit (a
// killed unit is switched off in the same frame).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/render/render_frame.h"

namespace engine {

struct DamageNumberStyle {
    glm::vec4 color{1.0f, 0.92f, 0.35f, 1.0f};
    float textSize = 26.0f;    // pixels before the UI scale
    float lifetime = 0.8f;     // seconds of scaled time
    float riseHeight = 1.2f;   // world units climbed over the lifetime
    float popScale = 1.5f;     // starting size, settling to 1
    float popDuration = 0.15f; // seconds
    float fadeFrom = 0.5f;     // fraction of the lifetime after which it fades out
    glm::vec2 screenOffset{0.0f, -20.0f};  // pixels (negative y = up on screen)
};

// The text shown for a value: whole numbers as they are, others rounded
// (one decimal below 10, so a 0.5 hit does not read "0").
std::string formatDamageNumber(float value);

// The live numbers. Slots are reused in order; when every slot is busy the
// oldest number gives way.
class DamageNumberPool {
public:
    explicit DamageNumberPool(std::size_t capacity = 128) : capacity_(capacity) {}

    void spawn(std::string text, glm::vec3 worldPosition, const DamageNumberStyle& style);
    void advance(float dt);
    void appendWorldUi(std::vector<WorldUiItem>& out) const;
    void clear() { slots_.clear(); }

    std::size_t liveCount() const;
    std::size_t slotCount() const { return slots_.size(); }
    std::size_t capacity() const { return capacity_; }

    // What a number looks like at `age` seconds (for drawing and tests).
    static WorldUiItem itemAt(const std::string& text, glm::vec3 worldPosition, const DamageNumberStyle& style, float age);

private:
    struct Slot {
        bool live = false;
        std::uint64_t serial = 0;  // spawn order, to find the oldest
        float age = 0.0f;
        std::string text;
        glm::vec3 worldPosition{0.0f};
        DamageNumberStyle style;
    };
    std::size_t capacity_;
    std::uint64_t nextSerial_ = 0;
    std::vector<Slot> slots_;
};

class DamageNumberSpawner : public ComponentOf<DamageNumberSpawner> {
public:
    DamageNumberStyle style;

    // A number for `value` at a world position, in the style's colour or the one given.
    void spawn(float value, glm::vec3 worldPosition);
    void spawn(float value, glm::vec3 worldPosition, glm::vec4 color);
    void spawnText(std::string text, glm::vec3 worldPosition, glm::vec4 color);
};

}  // namespace engine
