#pragma once
// A short effect (a muzzle flash, an impact, an ejected shell) that goes back
// to the scene pool a fixed time after it is shown, popping out as it goes.
#include "engine/component.h"

class PooledLifetime : public engine::ComponentOf<PooledLifetime> {
public:
    // Authored fields (defined with the combat types' registration).
    static void describeFields(engine::ComponentFields<PooledLifetime>& f);
    float seconds = 0.1f;
    float growTo = 1.0f;  // scale reached over the lifetime (1: none)

    void onEnable() override;
    void update() override;

private:
    float age_ = 0.0f;
    float startScale_ = -1.0f;  // the authored scale, taken on the first showing
};
