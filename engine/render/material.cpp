#include "engine/render/material.h"

#include <algorithm>

namespace engine {

void Material::setFloat(std::string_view name, float value) { floats.insert_or_assign(std::string(name), value); }
void Material::setInt(std::string_view name, int value) { ints.insert_or_assign(std::string(name), value); }
void Material::setColor(std::string_view name, glm::vec4 value) {
    // "_Color" is the base colour itself, so setting it by name and by field agree.
    if (name == "_Color") color = value;
    else colors.insert_or_assign(std::string(name), value);
}

float Material::getFloat(std::string_view name, float fallback) const {
    auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}
int Material::getInt(std::string_view name, int fallback) const {
    auto it = ints.find(name);
    return it == ints.end() ? fallback : it->second;
}
glm::vec4 Material::getColor(std::string_view name, glm::vec4 fallback) const {
    if (name == "_Color") return color;
    auto it = colors.find(name);
    return it == colors.end() ? fallback : it->second;
}
bool Material::hasFloat(std::string_view name) const { return floats.find(name) != floats.end(); }

glm::vec4 Material::effectiveColor() const {
    glm::vec4 c = color;
    c.a *= std::clamp(getFloat("_Alpha", 1.0f), 0.0f, 1.0f);
    return c;
}

glm::vec4 Material::effectiveEmission() const { return getColor("_EmissionColor", emissionColor); }

float Material::dissolveAmount() const {
    // Units, bases and the payload animate "_DissolveAmount"; the ground
    // covers and the mother base "_Dissolve". Both mean the same amount, and
    // a material that carries both is as far gone as the larger says.
    const float amount = std::max(getFloat("_DissolveAmount", 0.0f), getFloat("_Dissolve", 0.0f));
    return std::clamp(amount, 0.0f, 1.0f);
}

float Material::fresnelPower() const { return std::max(0.0f, getFloat("_FresnelPower", 0.0f)); }

bool Material::isVisible() const {
    if (dissolveAmount() >= 1.0f) return false;
    if (effectiveColor().a <= 0.0f && fresnelPower() <= 0.0f) return false;
    if (fresnelPower() > 0.0f && getInt("_IsActive", 1) == 0) return false;
    return true;
}

bool Material::isTransparent() const { return effectiveColor().a < 1.0f || fresnelPower() > 0.0f; }

Material makeColorMaterial(glm::vec4 color) {
    Material m;
    m.color = color;
    return m;
}

Material makeEmissiveMaterial(glm::vec4 color, glm::vec4 emission) {
    Material m;
    m.color = color;
    m.emissionColor = emission;
    return m;
}

}  // namespace engine
