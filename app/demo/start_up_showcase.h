#pragma once
// What the start-up scene shows until the game's own scenes take over: a
// small lit field with a hero stand-in to walk about, the on-screen stick,
// the HUD with the title and the controls, and the ambient track. All of it
// is made in addStartUpShowcase, in one place, so it can move to a scene
// file once the components it uses can be authored there.
namespace engine { class Engine; }

void addStartUpShowcase(engine::Engine& engine);
