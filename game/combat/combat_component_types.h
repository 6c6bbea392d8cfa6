#pragma once
namespace engine { class ComponentRegistry; }

// The hero's, the items' and the projectiles' component types with their
// authored fields, and the physics pieces their templates use.
void registerCombatComponentTypes(engine::ComponentRegistry& registry);
