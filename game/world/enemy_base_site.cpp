#include "game/world/enemy_base_site.h"

#include "game/core/combat_events.h"
#include "game/world/area.h"

bool EnemyBaseSite::TakeDamage(float damage) {
    const float dealt = ClampedDamage(damage, CurrentHealth());
    if (dealt <= 0.0f) return true;
    health = CurrentHealth() - dealt;
    onTakeDamage_.raise(dealt, transform().position() + glm::vec3(0.0f, 1.0f, 0.0f));
    if (health > 0.0f) return true;
    health = 0.0f;
    const std::int32_t id = GetBuildingId();
    DestroyBaseNoEffect();
    CombatTally::BaseDestroyed(id);
    if (Area* area = gameObject().getComponentInParent<Area>(true)) area->OnEnemyBaseDestroyedBehavior(id);
    onDeath_.raise();
    return false;
}

void EnemyBaseSite::describeFields(engine::ComponentFields<EnemyBaseSite>& f) {
    describeBuildingFields(f);
    f.field("enemyBaseSetup", &EnemyBaseSite::enemyBaseSetup).field("indicator", &EnemyBaseSite::indicator);
}
