#pragma once
// Texture scale and offset of a material's named texture ("_MainTex",
// "_Noise", "_Texture"), kept as the colour property "<name>_ST" =
// (scale x, scale y, offset x, offset y), so they travel with the material
// into the frame. The beam's texture repeats along its length this way.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/material.h"

namespace engine {

inline std::string textureTransformName(std::string_view texture) { return std::string(texture) + "_ST"; }

inline glm::vec2 textureScale(const Material& m, std::string_view texture) {
    const glm::vec4 st = m.getColor(textureTransformName(texture), glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
    return {st.x, st.y};
}
inline glm::vec2 textureOffset(const Material& m, std::string_view texture) {
    const glm::vec4 st = m.getColor(textureTransformName(texture), glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
    return {st.z, st.w};
}
inline void setTextureScale(Material& m, std::string_view texture, glm::vec2 scale) {
    const glm::vec2 offset = textureOffset(m, texture);
    m.setColor(textureTransformName(texture), glm::vec4(scale, offset));
}
inline void setTextureOffset(Material& m, std::string_view texture, glm::vec2 offset) {
    const glm::vec2 scale = textureScale(m, texture);
    m.setColor(textureTransformName(texture), glm::vec4(scale, offset));
}

}  // namespace engine
