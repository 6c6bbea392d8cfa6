#pragma once
// The world's components as scene files place them, with the fields those
// files set.
namespace engine { class ComponentRegistry; }

void registerWorldComponentTypes(engine::ComponentRegistry& registry);
