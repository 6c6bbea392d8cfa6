/*
 * Sets the reported flag before telling the level flow, so a nested report returns false.
 */
#include "game/combat/level_loss.h"

#include "engine/engine.h"
#include "engine/scene_links.h"
#include "game/core/links/level_flow_link.h"

bool LevelLoss::Report() {
    if (reported_) return false;
    reported_ = true;
    if (LevelFlowLink* flow = engine::findLink<LevelFlowLink>()) flow->OnLost();
    return true;
}
