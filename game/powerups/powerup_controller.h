#pragma once
// Launches the three power-ups of the fight and decides when the HUD's box
// of cards is shown. It sits on an object of the world scene that no overlay
// hides: the drone's closing, the grenade throws and the meteor swarm are
// its routines, so a popup that hides the HUD mid-flight only pauses them
// (through the game clock) and never cuts them off.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/authored_fields.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "game/core/enums.h"

class PowerupCard;
class DroneShooter;

class PowerUpController : public engine::ComponentOf<PowerUpController> {
public:
    // Authored.
    engine::ObjectHandle powerUpBox;
    std::vector<engine::Handle<PowerupCard>> powerupCards;  // the first card's data decides when the box shows
    engine::TemplateRef frenzyObject;                               // grenade template, taken from the scene's pool
    engine::ObjectHandle droneController;                   // the drone rig, inactive until launched
    engine::Handle<DroneShooter> droneShooter;
    engine::TemplateRef missileSwarm;                               // meteor-swarm template, made per strike
    float frenzySpreadRange = 3.0f;
    glm::vec2 swarmSpawnPos{0.0f};

    static constexpr int kGrenadesPerThrow = 8;
    static constexpr float kDroneFoldSeconds = 0.5f;

    // Run time.
    std::array<std::int32_t, 3> timesUsed{};  // by POWERUP_TYPE
    std::int32_t checkedAreaId = -1;          // the area the cards were last checked for
    engine::RoutineHandle droneClosing;

    static void describeFields(engine::ComponentFields<PowerUpController>& f);

    void CheckForAvailability(std::int32_t areaId);
    void ShootArtillery(std::int32_t damage);
    void ShootFrenzy(std::int32_t damage);
    void OpenDroneController(float delay, float damage, float reload);
    void ShowPowerups() { Init(true); }
    void Init(bool showPowerUpBox);

    // For the report and the HUD: whether the box is up, how often each was used.
    bool IsBoxShown() const;
    bool IsDroneOut() const;
    std::int32_t TimesUsed(POWERUP_TYPE type) const { return timesUsed[static_cast<std::size_t>(type)]; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

    // The controller of the scene, if any.
    static PowerUpController* Find();

private:
    engine::Routine CloseDrone(float delay);
    engine::Routine ThrowFrenzy(std::int32_t damage);
    std::int32_t LastUnlockedAreaId() const;
    bool started_ = false;
};
