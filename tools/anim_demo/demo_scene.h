#pragma once
// A small scene built only from the engine's components: a hero walking a
// circle and shooting through an animation event, units that flash when
// hit, topple and dissolve when they die and come back, sparks and smoke.
// It shows what the animator stand-in and the rendering model look like.
namespace engine {
class Engine;
}

void buildAnimationDemo(engine::Engine& engine);
