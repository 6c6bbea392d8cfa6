// World 1 as the renderer receives it: what the scene file and the world's
// rules animate arrives in the gathered frame. Pads lie above the toxic
// cover with their wait rings and price labels, a conquered area's cover
// dissolves through its material, the guide line blinks as a flowing dashed
// line.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/scene_render/mesh_renderer.h"
#include "engine/scene_render/render_gather_system.h"
#include "engine/scene_render/ring_renderer.h"
#include "engine/scene_render/world_ui_system.h"
#include "game/composition/game_scenes.h"
#include "game/combat/ui_health_bar.h"
#include "game/world/enemy_base_site.h"
#include "game/world/generator.h"
#include "game/world/navigation_path.h"
#include "world_test_support.h"

namespace {

constexpr int kWorld1Scene = 3;

class World1Render : public worldtest::WorldTest {
protected:
    void load() {
        gather = &engine::RenderGatherSystem::of(*eng);
        gather->setBuildsFrames(true);
        registerGameScenes(*eng, PS_SOURCE_ASSET_DIR);
        ASSERT_TRUE(eng->scenes().loadScene(kWorld1Scene));
        eng->runFrames(3);
        areas = AreaController::GetInstance();
        ASSERT_NE(areas, nullptr);
    }
    const engine::RenderFrame& frame() const { return gather->frame(); }
    void runSeconds(float s) { eng->runFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The frame's item drawn for this renderer (its world matrix), or null.
    const engine::MeshItem* itemOf(const engine::MeshRenderer& r) const {
        const glm::mat4 world = r.transform().localToWorldMatrix();
        for (const engine::MeshItem& m : frame().meshes)
            if (m.world == world) return &m;
        return nullptr;
    }
    static float top(const engine::MeshItem& m) { return m.world[3].y + glm::length(glm::vec3(m.world[1])) * 0.5f; }
    static float bottom(const engine::MeshItem& m) { return m.world[3].y - glm::length(glm::vec3(m.world[1])) * 0.5f; }

    engine::MeshRenderer& coverOf(int area) const {
        return dynamic_cast<engine::MeshRenderer&>(*areas->GetArea(area)->_upperGroundRend.get());
    }
    BuildingArea& padOf(int area) const { return *areas->GetArea(area)->Generators().front()->GetBuildingUnlockArea(); }

    engine::RenderGatherSystem* gather = nullptr;
    AreaController* areas = nullptr;
};

TEST_F(World1Render, PadsLieAboveTheCoverWithTheirPriceAndAFillingRing) {
    load();
    BuildingArea& pad = padOf(1);
    const engine::MeshItem* cover = itemOf(coverOf(1));
    const engine::MeshRenderer* disc = nullptr;
    for (engine::GameObject* child : pad.gameObject().children())
        if (child->name() == "Disc") disc = child->getComponent<engine::MeshRenderer>();
    ASSERT_NE(cover, nullptr);
    ASSERT_NE(disc, nullptr);
    const engine::MeshItem* discItem = itemOf(*disc);
    ASSERT_NE(discItem, nullptr) << "the pad disc is drawn";
    EXPECT_GT(bottom(*discItem), top(*cover)) << "the disc lies on the cover, not under it";

    // The price: "40" led by a coin, at the pad.
    const engine::WorldUiItem* price = nullptr;
    for (const engine::WorldUiItem& i : frame().worldUi)
        if (i.kind == engine::WorldUiKind::Label && i.text == "40") price = &i;
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->icon, engine::Icon::RingedDisc);
    EXPECT_GT(price->worldHeight, 0.0f);
    EXPECT_LT(glm::distance(glm::vec2(price->worldPosition.x, price->worldPosition.z),
                            glm::vec2(pad.transform().position().x, pad.transform().position().z)),
              1.5f);

    // The hero waits on the pad: its ring fills in the frame, then empties.
    const auto* ring = dynamic_cast<const engine::RingRenderer*>(pad.waitTimeSlider.get());
    ASSERT_NE(ring, nullptr);
    auto ringFill = [&]() -> float {
        const glm::mat4 world = ring->transform().localToWorldMatrix();
        for (const engine::RingItem& r : frame().rings)
            if (r.world == world) return r.fill;
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(ringFill(), 0.0f);
    bool called = false;
    pad.StartWaitTimer([&] { called = true; });
    runSeconds(0.5f);  // of the pad's 1 s wait
    EXPECT_NEAR(ringFill(), 0.5f, 0.05f);
    EXPECT_GT(frame().rings.size(), 0u);
    pad.StopWaitTimer();
    eng->step();
    EXPECT_FLOAT_EQ(ringFill(), 0.0f);
    EXPECT_FALSE(called);

    // A pad switched off shrinks away and takes its price with it.
    auto priceScale = [&]() -> float {
        for (const engine::WorldUiItem& i : frame().worldUi)
            if (i.kind == engine::WorldUiKind::Label && i.text == "40") return i.scale;
        return 0.0f;
    };
    EXPECT_FLOAT_EQ(priceScale(), 1.0f);
    pad.TurnAreaOff();
    runSeconds(0.45f);  // of 0.5 s, in-back: it first swells a little
    EXPECT_GT(priceScale(), 0.0f);
    EXPECT_LT(priceScale(), 0.8f);
    runSeconds(0.15f);
    EXPECT_EQ(priceScale(), 0.0f);
}

TEST_F(World1Render, AConqueredAreasCoverDissolvesInTheFrameAndComesBackWholeWhenRelocked) {
    load();
    engine::MeshRenderer& cover = coverOf(1);
    areas->GetArea(1)->OnUnlocked();
    runSeconds(1.9f);  // of a 2 s dissolve on an in-quint curve
    const engine::MeshItem* item = itemOf(cover);
    ASSERT_NE(item, nullptr);
    EXPECT_GT(item->material.dissolveAmount(), 0.3f);
    EXPECT_LT(item->material.dissolveAmount(), 1.0f);
    runSeconds(0.3f);
    EXPECT_EQ(itemOf(cover), nullptr) << "dissolved and switched off";

    areas->GetArea(1)->OnLocked();
    eng->step();
    item = itemOf(cover);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->material.dissolveAmount(), 0.0f);
}

TEST_F(World1Render, TheMotherBaseAndItsGroundDissolveThroughEveryMaterial) {
    load();
    std::vector<engine::MeshRenderer*> parts;
    areas->motherBase->getComponentsInChildren<engine::MeshRenderer>(parts, true);
    areas->motherBaseUpperGround->getComponentsInChildren<engine::MeshRenderer>(parts, true);
    ASSERT_GE(parts.size(), 3u);
    areas->OnMotherBaseShot();
    float largest = 0.0f;
    for (int i = 0; i < 60 * 8 && largest < 1.0f; ++i) {
        eng->step();
        for (const engine::MeshRenderer* p : parts) largest = std::max(largest, p->material().dissolveAmount());
    }
    EXPECT_EQ(largest, 1.0f);
    for (const engine::MeshRenderer* p : parts) EXPECT_GT(p->material().dissolveAmount(), 0.9f) << p->gameObject().name();
}

TEST_F(World1Render, AnEnemyBaseShowsItsHealthAndDissolvesWhenDestroyed) {
    load();
    auto* base = dynamic_cast<EnemyBaseSite*>(areas->GetArea(1)->EnemyBases().front().get());
    ASSERT_NE(base, nullptr);
    ASSERT_NE(base->healthBar.get(), nullptr);
    const glm::vec3 over = base->healthBar->transform().position();
    // This base's bars in the frame (winning the zone shows the next zone's base too).
    auto bars = [&] {
        std::vector<engine::WorldUiItem> out;
        for (const engine::WorldUiItem& i : frame().worldUi)
            if (i.kind == engine::WorldUiKind::HealthBar && glm::distance(i.worldPosition, over) < 1e-3f) out.push_back(i);
        return out;
    };
    ASSERT_EQ(bars().size(), 1u);
    EXPECT_EQ(bars().front().fill, 1.0f);
    base->TakeDamage(base->MaxHealth() * 0.75f);
    eng->step();
    ASSERT_EQ(bars().size(), 1u);
    // It drains towards the quarter left over a few frames, never jumps.
    const float firstFrame = bars().front().fill;
    EXPECT_LT(firstFrame, 1.0f);
    EXPECT_GT(firstFrame, 0.75f);
    runSeconds(0.1f);
    EXPECT_LT(bars().front().fill, firstFrame);
    runSeconds(1.0f);
    EXPECT_NEAR(bars().front().fill, 0.25f, 0.01f);
    // A popup hides every health bar of the world.
    UIHealthBar::canvasShown = false;
    eng->step();
    EXPECT_TRUE(bars().empty());
    UIHealthBar::canvasShown = true;

    std::vector<engine::MeshRenderer*> parts;
    base->gameObject().getComponentsInChildren<engine::MeshRenderer>(parts, true);
    ASSERT_FALSE(parts.empty());
    base->TakeDamage(base->MaxHealth());
    EXPECT_TRUE(base->IsDestroyed());
    runSeconds(1.1f);  // of a 1.2 s dissolve
    EXPECT_TRUE(bars().empty()) << "its bar went with the base";
    const engine::MeshItem* item = itemOf(*parts.front());
    ASSERT_NE(item, nullptr) << "still dissolving";
    EXPECT_GT(item->material.dissolveAmount(), 0.3f);
    runSeconds(0.2f);
    EXPECT_FALSE(base->gameObject().activeSelf());

    base->ResetEnemyBase();
    eng->step();
    ASSERT_NE(itemOf(*parts.front()), nullptr);
    EXPECT_EQ(itemOf(*parts.front())->material.dissolveAmount(), 0.0f);
    ASSERT_EQ(bars().size(), 1u);
    EXPECT_EQ(bars().front().fill, 1.0f);
}

TEST_F(World1Render, TheGuideLineBlinksAsAFlowingDashedLine) {
    load();
    EXPECT_TRUE(frame().lines.empty()) << "invisible until its first blink";
    // Shorter delays than the authored 20 s and 4 s; the blink is the same.
    NavigationPath* guide = nullptr;
    for (engine::GameObject* o : eng->rootObjects())
        if (auto* n = o->getComponent<NavigationPath>()) guide = n;
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->canStartNavigation) << "shown from the start";
    guide->navigationStartDelay = 1.0f;
    guide->navigationShowDelay = 4.0f;
    guide->ShowNavigation();
    runSeconds(1.0f + 1.6f);
    ASSERT_EQ(frame().lines.size(), 1u);
    const engine::LineItem first = frame().lines.front();
    EXPECT_NEAR(first.color.a, 1.0f, 0.02f);
    EXPECT_GT(first.dashPeriod, 0.0f);
    EXPECT_GE(first.points.size(), 2u);
    eng->step();
    EXPECT_NE(frame().lines.front().dashPhase, first.dashPhase) << "the dashes flow while it is active";
    runSeconds(4.0f + 1.6f);
    EXPECT_TRUE(frame().lines.empty()) << "faded out again";
}

}  // namespace
