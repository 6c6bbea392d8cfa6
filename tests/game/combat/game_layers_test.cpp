// Which of the fight's colliders hear each other through the physics step:
// the hero's detection sphere hears units and bases, the hero hears lying
// items, and the crowds nobody listens to (units among units, items among
// units and items) make no contacts at all.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/static_reset.h"
#include "game/combat/game_layers.h"

namespace {

std::set<std::string>& heard() {
    static std::set<std::string> pairs;
    return pairs;
}

struct Ear : engine::ComponentOf<Ear> {
    void onTriggerEnter(engine::Collider& other) override {
        heard().insert(gameObject().name() + "<-" + other.gameObject().name());
    }
};

TEST(GameLayers, OnlyTheContactsSomeoneListensToAreMade) {
    engine::resetStatics();
    heard().clear();
    {
        engine::Engine e;
        engine::PhysicsSystem& physics = e.addSystem(std::make_unique<engine::PhysicsSystem>());
        game_layers::Apply(physics);
        // Everything overlaps everything at the origin.
        auto place = [&e](const char* name, const char* layer) {
            engine::GameObject& o = e.createObject(name);
            EXPECT_TRUE(o.setLayer(layer)) << layer;
            o.addComponent<engine::SphereCollider>().setTrigger(true);
            o.addComponent<Ear>();
        };
        place("unit1", game_layers::kEnemy);
        place("unit2", game_layers::kEnemy);
        place("token1", game_layers::kItem);
        place("token2", game_layers::kItem);
        place("hero", game_layers::kPlayer);
        place("range", game_layers::kPlayerRange);
        place("base", game_layers::kEnemyBase);
        e.runFrames(3);
    }
    const std::set<std::string> expected{
        "hero<-unit1",   "hero<-unit2",   "unit1<-hero",  "unit2<-hero",  // the enemies' touch
        "hero<-token1",  "hero<-token2",  "token1<-hero", "token2<-hero", // pick-ups
        "range<-unit1",  "range<-unit2",  "unit1<-range", "unit2<-range", // aiming
        "range<-base",   "base<-range",                                    // bases in range
        "hero<-base",    "base<-hero",    "unit1<-base",  "base<-unit1",
        "unit2<-base",   "base<-unit2"};
    EXPECT_EQ(heard(), expected);
    engine::resetStatics();
}

}  // namespace
