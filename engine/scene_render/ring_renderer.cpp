#include "engine/scene_render/ring_renderer.h"

#include "engine/scene_render/render_gather_system.h"

namespace engine {


}  // namespace engine
