#pragma once
// A per-renderer material instance: a base colour, an emission colour and the
// named properties the game's effects animate ("_DissolveAmount", "_Alpha", ...).
// Properties live in sorted maps so that iteration (and thus any derived
// output) never depends on hash order.
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>

namespace engine {

struct Material {
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 emissionColor{0.0f, 0.0f, 0.0f, 0.0f};  // rgb added after lighting, a unused

    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, glm::vec4, std::less<>> colors;

    void setFloat(std::string_view name, float value);
    void setInt(std::string_view name, int value);
    void setColor(std::string_view name, glm::vec4 value);

    float getFloat(std::string_view name, float fallback = 0.0f) const;
    int getInt(std::string_view name, int fallback = 0) const;
    glm::vec4 getColor(std::string_view name, glm::vec4 fallback = {}) const;
    bool hasFloat(std::string_view name) const;

    // What the renderer reads, with the named properties folded in:
    // "_Color" is `color` itself (set and read by name or field alike),
    // "_EmissionColor" overrides emissionColor, "_Alpha" multiplies the alpha,
    // "_DissolveAmount" or "_Dissolve" 1 = fully dissolved (invisible),
    // 0 = whole, "_FresnelPower" > 0 turns the item into a see-through shell
    // bright at its rim (force fields), and "_IsActive" 0 hides such a shell
    // (on a line it stops the dashes' flow instead, see LineItem).
    glm::vec4 effectiveColor() const;
    glm::vec4 effectiveEmission() const;
    float dissolveAmount() const;
    float fresnelPower() const;
    bool isVisible() const;
    bool isTransparent() const;
};

// Hit flash and similar swaps keep the original next to the replacement.
Material makeColorMaterial(glm::vec4 color);
Material makeEmissiveMaterial(glm::vec4 color, glm::vec4 emission);

}  // namespace engine
