#include "engine/scene_render/light.h"

#include "engine/scene_render/render_gather_system.h"

namespace engine {


}  // namespace engine
