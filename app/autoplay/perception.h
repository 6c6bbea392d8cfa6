#pragma once
// What the bot sees: the world and the screen read the way a player reads
// them (where the hero, items, pads, bases, units and safe domes are, the
// hero's health and force field, the counters, which popup is up). Reading
// only: nothing here changes game state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/handle.h"
#include "game/core/enums.h"

class AreaController;

namespace engine { class Engine; }

namespace autoplay {

struct SeenItem {
    glm::vec3 position{0.0f};
    ITEM_TYPE type = ITEM_TYPE::COIN;
    std::int32_t area = 0;  // the area it lies in (-1 outside every area)
};

enum class PadKind { Building, Turret };

struct SeenPad {
    PadKind kind = PadKind::Building;
    glm::vec3 position{0.0f};
    std::int32_t area = 0;
    std::int32_t coins = 0;   // still to pay
    std::int32_t tokens = 0;
    bool heroOn = false;
    std::int32_t turretPadId = 0;  // turret pads' own id
};

struct SeenUnit {
    glm::vec3 position{0.0f};
    bool boss = false;
};

struct SeenBase {
    glm::vec3 position{0.0f};
    std::int32_t area = 0;
};

struct SeenDome {
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    std::int32_t area = 0;
};

// A power-up card that can be launched now.
struct SeenCard {
    POWERUP_TYPE type = POWERUP_TYPE::DRONE;
};

// One area's ground (x and z) as the layout reads it.
struct SeenGround {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool contains(const glm::vec3& p, float margin = 0.0f) const {
        return p.x >= minX - margin && p.x <= maxX + margin && p.z >= minZ - margin && p.z <= maxZ + margin;
    }
};

struct Sight {
    int scene = -1;
    bool inWorld = false;       // a world scene with its controllers
    std::int32_t worldId = 0;   // the player record's current world
    std::int32_t recordArea = 0;
    double gameSeconds = 0.0;

    // The hero.
    bool heroPresent = false;
    bool heroAlive = false;
    glm::vec3 hero{0.0f};
    glm::vec3 heroForward{0.0f, 0.0f, 1.0f};  // the way the hero's body faces (its aim needs it)
    float health = 0.0f, maxHealth = 1.0f;
    bool heroSafe = true;
    bool forceFieldActive = false;
    float forceFieldLeft = 0.0f;
    float shootRange = 0.0f;
    std::int64_t heroShots = 0;
    std::int64_t heroDeaths = 0;
    bool heroPaying = false;

    // Counters.
    std::int32_t coins = 0, tokens = 0, playerFragments = 0, weaponFragments = 0;
    std::int64_t kills = 0;

    // Areas.
    std::int32_t lastUnlocked = 0;
    std::int32_t currentLocked = 1;
    std::int32_t areaCount = 0;
    bool worldComplete = false;
    bool fightOn = false;  // the current locked area's attack pad has been stepped on
    std::optional<glm::vec3> attackPad;
    std::vector<SeenGround> grounds;  // by area id

    std::vector<SeenItem> items;
    std::vector<SeenPad> pads;
    std::vector<SeenBase> bases;
    std::vector<SeenUnit> units;
    std::vector<SeenDome> domes;
    std::vector<SeenCard> readyCards;
    std::optional<glm::vec3> motherBase;

    // The payload.
    bool payloadPresent = false;
    glm::vec3 payload{0.0f};
    float payloadHealth = 0.0f, payloadMaxHealth = 1.0f;
    bool payloadDriving = false;
    bool payloadDestroyed = false;

    // The screen.
    std::vector<std::string> overlays;  // open popups, bottom to top
    bool victoryShown = false;
    bool lossShown = false;

    // The area a point lies in, -1 outside every area.
    std::int32_t areaAt(const glm::vec3& p) const;
    bool insideDome(const glm::vec3& p, float margin = 0.0f) const;
    // Ground the hero may stand on without its force field running down.
    bool safeAt(const glm::vec3& p) const;
};

// Reads the world's layout once per scene (grounds), and the rest each look.
class Eyes {
public:
    Sight look(engine::Engine& engine);

private:
    engine::Handle<AreaController> controllerSeen_;  // the scene the grounds were read in
    std::vector<SeenGround> grounds_;
};

}  // namespace autoplay
