#include "game/services/sound_bank.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/synth/synth.h"
#include "game/services/sound_recipes.h"

namespace {

using engine::synth::Buffer;

struct Recipe {
    double length;  // seconds
    float peak;     // loudness after normalising: UI quieter than blasts
    void (*render)(Buffer&);
    bool loops = false;
};

// Indexed by the enumeration value; the order is fixed by the enumeration.
const std::array<Recipe, SoundBank::kSoundCount>& recipes() {
    using namespace sound_recipes;
    static const std::array<Recipe, SoundBank::kSoundCount> table = {{
        {0.04, 0.55f, buttonClick},            // ButtonClick
        {0.28, 0.9f, pistol},                  // Pistol
        {0.24, 0.85f, rifle1},                 // Rifle1
        {0.42, 0.9f, rifle2},                  // Rifle2
        {0.2, 0.85f, rifle3},                  // Rifle3
        {0.85, 0.95f, rifle4},                 // Rifle4
        {0.66, 0.95f, shotgun},                // Shotgun
        {0.32, 0.7f, gunEquip},                // GunEquip
        {0.68, 0.7f, upgrade},                 // Upgrade
        {1.1, 0.75f, forceField},              // ForceField
        {2.3, 0.8f, win},                      // Win
        {2.3, 0.8f, lost},                     // Lost
        {0.95, 0.75f, turretUnlockUpgrade},    // TurretUnlockUpgrade
        {0.28, 0.6f, coinOrTokenDrop},         // CoinOrTokenDrop
        {0.27, 0.55f, coinOrTokenCollect},     // CoinOrTokenCollect
        {0.6, 0.8f, generatorShock},           // GeneratorShock
        {1.6, 0.8f, generatorForceField},      // GeneratorForceField
        {1.1, 0.8f, generatorForceFieldClose}, // GeneratorForceFieldClose
        {2.8, 1.0f, playerBaseDestroy},        // PlayerBaseDestroy
        {2.2, 0.95f, enemyBaseDestroy},        // EnemyBaseDestroy
        {1.2, 0.85f, fightStart},              // FightStart
        {1.05, 0.75f, fightWin},               // FightWin
        {1.25, 0.8f, playerDeath},             // PlayerDeath
        {1.0, 0.6f, toxicDamage, true},        // ToxicDamage
        {0.9, 0.75f, laserGateRemove},         // LaserGateRemove
        {0.15, 0.85f, playerHit},              // PlayerHit
        {0.8, 0.75f, forceFieldClose},         // ForceFieldClose
        {1.1, 0.6f, heal},                     // Heal
        {0.6, 0.55f, tutorialShow},            // TutorialShow
        {2.0, 0.75f, powerDraw},               // PowerDraw
        {1.2, 0.95f, laserShot},               // LaserShot
        {0.75, 0.7f, gunUpgrade},              // GunUpgrade
        {0.3, 0.65f, errorAlert},              // ErrorAlert
        {1.4, 0.75f, gunRankup},               // GunRankup
        {0.16, 0.6f, flyObjectDrop},            // FlyObjectDrop
        {0.66, 0.6f, freeStuffCollect},         // FreeStuffCollect
        {1.05, 0.65f, freeChestGiven},         // FreeChestGiven
        {0.9, 0.7f, chestOpen},                // ChestOpen
        {0.6, 0.6f, chestReward},              // ChestReward
        {2.0, 0.9f, frenzy},                   // Frenzy
        {1.0, 0.7f, alert},                    // Alert
        {1.0, 0.95f, frenzyGrenade},           // FrenzyGrenade
        {0.56, 0.7f, frenzyDrop},              // FrenzyDrop
        {0.12, 0.6f, droneShooting},           // DroneShooting
    }};
    return table;
}

}  // namespace

bool soundLoops(Sound sound) {
    const auto raw = toInt(sound);
    return enumIsDeclared<Sound>(raw) && recipes()[static_cast<std::size_t>(raw)].loops;
}

engine::ClipRef synthesiseSound(Sound sound) {
    const auto raw = toInt(sound);
    if (!enumIsDeclared<Sound>(raw)) return nullptr;
    const Recipe& recipe = recipes()[static_cast<std::size_t>(raw)];
    Buffer buffer = Buffer::ofLength(recipe.length);
    recipe.render(buffer);
    engine::synth::normalize(buffer, recipe.peak);
    // A one-shot must end at silence, or the last sample clicks when the voice stops.
    if (!recipe.loops) engine::synth::fadeOut(buffer, 0.01);
    return engine::synth::toClip(std::string(enumName(sound)), buffer);
}

engine::ClipRef synthesiseMusic(MusicTrack track) {
    Buffer buffer = track == MusicTrack::Fight ? sound_recipes::fightTrack() : sound_recipes::ambientTrack();
    engine::synth::normalize(buffer, track == MusicTrack::Fight ? 0.8f : 0.7f);
    // Music is long: 16 bits per sample is plenty and halves its memory.
    return engine::synth::toInt16Clip(track == MusicTrack::Fight ? "BGMFight" : "BGMAmbient", buffer);
}

SoundBank SoundBank::synthesise() {
    // Every clip is independent of the others, so a few threads share the work
    // (the two music loops first: they are the longest). Each job writes only
    // its own slot, so the bank is the same whatever the number of threads.
    SoundBank bank;
    constexpr std::size_t jobs = 2 + kSoundCount;
    std::atomic<std::size_t> nextJob{0};
    auto work = [&bank, &nextJob] {
        for (std::size_t job = nextJob++; job < jobs; job = nextJob++) {
            if (job < 2) {
                const auto track = job == 0 ? MusicTrack::Ambient : MusicTrack::Fight;
                bank.music_[static_cast<std::size_t>(track)] = synthesiseMusic(track);
            } else {
                bank.sounds_[job - 2] = synthesiseSound(static_cast<Sound>(job - 2));
            }
        }
    };
    const unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
    {
        std::vector<std::jthread> threads;
        for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
        work();
    }  // the threads join here
    return bank;
}

SoundBank SoundBank::silent() {
    SoundBank bank;
    for (std::size_t i = 0; i < kSoundCount; ++i) {
        const Sound sound = static_cast<Sound>(i);
        bank.sounds_[i] = engine::synth::toClip(std::string(enumName(sound)), Buffer::ofLength(recipes()[i].length));
    }
    bank.music_[static_cast<std::size_t>(MusicTrack::Fight)] =
        engine::synth::toInt16Clip("BGMFight", sound_recipes::fightTrackSilence());
    bank.music_[static_cast<std::size_t>(MusicTrack::Ambient)] =
        engine::synth::toInt16Clip("BGMAmbient", sound_recipes::ambientTrackSilence());
    return bank;
}

engine::ClipRef SoundBank::clip(Sound sound) const {
    const auto raw = toInt(sound);
    return enumIsDeclared<Sound>(raw) ? sounds_[static_cast<std::size_t>(raw)] : nullptr;
}

engine::ClipRef SoundBank::music(MusicTrack track) const {
    const auto raw = static_cast<std::int32_t>(track);
    return raw == 0 || raw == 1 ? music_[static_cast<std::size_t>(raw)] : nullptr;
}
