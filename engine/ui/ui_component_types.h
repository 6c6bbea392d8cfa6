#pragma once
// The interface components files may place (canvases, rectangles, images,
// texts, buttons, toggles, sliders, scroll views, layout groups, the
// on-screen stick's area) and their enumerations, so screens are authored in
// scene and template files like the rest of a scene.
#include "engine/authored_fields.h"

namespace engine {

void registerUiComponentTypes(ComponentRegistry& registry);

}  // namespace engine
