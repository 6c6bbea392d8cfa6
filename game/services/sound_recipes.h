#pragma once
// The recipe of every effect: its length, its loudness and the function that
// draws it. Each recipe renders into a silent buffer of exactly its length;
// the bank then scales it to its peak. Internal to the sound bank.
#include "engine/audio/synth/synth.h"

namespace sound_recipes {

using engine::synth::Buffer;

// Weapons and combat (sound_recipes_weapons.cpp).
void pistol(Buffer& out);
void rifle1(Buffer& out);
void rifle2(Buffer& out);
void rifle3(Buffer& out);
void rifle4(Buffer& out);
void shotgun(Buffer& out);
void droneShooting(Buffer& out);
void laserShot(Buffer& out);
void gunEquip(Buffer& out);
void gunUpgrade(Buffer& out);
void gunRankup(Buffer& out);
void frenzyGrenade(Buffer& out);
void frenzyDrop(Buffer& out);
void playerHit(Buffer& out);
void playerDeath(Buffer& out);

// The world: fields, generators, bases, hazards (sound_recipes_world.cpp).
void forceField(Buffer& out);
void forceFieldClose(Buffer& out);
void generatorShock(Buffer& out);
void generatorForceField(Buffer& out);
void generatorForceFieldClose(Buffer& out);
void playerBaseDestroy(Buffer& out);
void enemyBaseDestroy(Buffer& out);
void toxicDamage(Buffer& out);
void laserGateRemove(Buffer& out);
void powerDraw(Buffer& out);
void fightStart(Buffer& out);
void alert(Buffer& out);
void heal(Buffer& out);
void turretUnlockUpgrade(Buffer& out);

// Menus, rewards and stings (sound_recipes_ui.cpp).
void buttonClick(Buffer& out);
void upgrade(Buffer& out);
void win(Buffer& out);
void lost(Buffer& out);
void fightWin(Buffer& out);
void coinOrTokenDrop(Buffer& out);
void coinOrTokenCollect(Buffer& out);
void errorAlert(Buffer& out);
void tutorialShow(Buffer& out);
void flyObjectDrop(Buffer& out);
void freeStuffCollect(Buffer& out);
void freeChestGiven(Buffer& out);
void chestOpen(Buffer& out);
void chestReward(Buffer& out);
void frenzy(Buffer& out);

// Music (music_tracks.cpp): loops whose tails wrap round to their start.
Buffer fightTrack();
Buffer ambientTrack();
// Silence of each track's exact length and rate (what a run nobody hears holds).
Buffer fightTrackSilence();
Buffer ambientTrackSilence();

}  // namespace sound_recipes
