#pragma once
// A world loaded from its scene file through the game's own scene
// registration (physics, the first scene's game manager and all), on the
// test's data folder; restartable like a new run of the game. World 1's
// fixture, and the later worlds' (one scene each), start from it.
#include <vector>

#include "engine/engine.h"
#include "game/composition/game_scenes.h"
#include "game/world/area.h"
#include "game/world/area_controller.h"
#include "game/world/generator.h"
#include "game/world/world_controller.h"
#include "world_test_support.h"

namespace worldtest {

constexpr int kWorld1Scene = 3;

class WorldSceneTest : public worldtest::WorldTest {
protected:
    void loadWorldScene(int scene) {
        registerGameScenes(*eng, PS_SOURCE_ASSET_DIR);
        ASSERT_TRUE(eng->scenes().loadScene(scene));
        eng->runFrames(3);
        controller = AreaController::GetInstance();
        world = WorldController::GetInstance();
        ASSERT_NE(controller, nullptr);
        ASSERT_NE(world, nullptr);
    }
    std::vector<int> shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < controller->allAreas.size(); ++i) {
            const engine::GameObject& o = controller->allAreas[i]->gameObject();
            if (o.child(0)->activeSelf()) out.push_back(static_cast<int>(i));
        }
        return out;
    }
    Generator& generatorOf(int area) const { return *controller->GetArea(area)->Generators().front(); }

    AreaController* controller = nullptr;
    WorldController* world = nullptr;
};

class World1Scene : public WorldSceneTest {
protected:
    void load() { loadWorldScene(kWorld1Scene); }
};

}  // namespace worldtest
