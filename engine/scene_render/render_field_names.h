#pragma once
// The names under which files write the rendering enumerations ("RingedDisc",
// "Cone"); registerRenderComponentTypes lists their values.
#include <string_view>

#include "engine/authored_fields.h"
#include "engine/render/canvas_commands.h"
#include "engine/scene_render/particle_system.h"

namespace engine {

template <> struct EnumFieldName<Icon> {
    static constexpr std::string_view name = "Icon";
};
template <> struct EnumFieldName<EmitterShape> {
    static constexpr std::string_view name = "EmitterShape";
};

// The rendering components files may place (renderers, effects, world
// labels, rings, markers, health bars) and their enumerations.
void registerRenderComponentTypes(ComponentRegistry& registry);

}  // namespace engine
