#pragma once
// An image drawn only outside the enclosing mask's shape: its material
// compares the stencil with "not equal" instead of "equal". The UI renderer
// asks materialForRendering for the material to draw the image with.
#include <cstdint>
#include <map>
#include <string>

#include "engine/component.h"

namespace Ostrel::UI {

// The integer properties of an image's material that the UI renderer reads.
struct ImageMaterial {
    std::map<std::string, std::int32_t> intProperties;
    std::int32_t getInt(const std::string& name, std::int32_t fallback = 0) const {
        auto it = intProperties.find(name);
        return it == intProperties.end() ? fallback : it->second;
    }
};

class InverseMask : public engine::ComponentOf<InverseMask> {
public:
    static inline const std::string StencilComp = "_StencilComp";
    static constexpr std::int32_t kStencilNotEqual = 6;

    // A new copy of the image's usual material with the comparison inverted.
    ImageMaterial materialForRendering(const ImageMaterial& normal) const {
        ImageMaterial copy = normal;
        copy.intProperties[StencilComp] = kStencilNotEqual;
        return copy;
    }
};

}  // namespace Ostrel::UI
