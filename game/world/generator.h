#pragma once
// A generator: a building kind whose safe dome and shocks come with the
// toxic areas. Until then it is a plain building that areas can address.
#include "game/world/building.h"
#include "game/world/building_area.h"

class Generator : public engine::ComponentOf<Generator, Building> {
public:
    // The dome (force field) object; shown when the generator opens.
    engine::ObjectHandle forceField;
    // The "unlock me" indicator over the generator.
    engine::ObjectHandle indicator;

    void visitHandles(engine::HandleVisitor& v) override {
        Building::visitHandles(v);
        engine::visitAll(v, forceField, indicator);
    }

    void HideForceField() {
        if (engine::GameObject* dome = forceField.get()) dome->setActive(false);
    }
    void HideUnlockArea() {
        if (BuildingArea* pad = GetBuildingUnlockArea()) pad->gameObject().setActive(false);
    }
    void SetIndicatorVisible(bool visible) {
        if (engine::GameObject* i = indicator.get()) i->setActive(visible);
    }
    // Told by its area that the area is restored as locked.
    virtual void OnAreaLocked() {}
};
