/*
 * Registers the stage's camera, backdrop and light settings as authored fields, with clearColor
 * going through the colour form and the light values as plain fields.
 */
#include "engine/scene_render/model_stage.h"

namespace engine {

void ModelStage::describeFields(ComponentFields<ModelStage>& f) {
    f.field("camera", &ModelStage::camera)
        .colour("clearColor", &ModelStage::clearColor)
        .field("lightDirection", &ModelStage::lightDirection)
        .field("lightColor", &ModelStage::lightColor)
        .field("lightIntensity", &ModelStage::lightIntensity)
        .field("ambient", &ModelStage::ambient);
}

}  // namespace engine
