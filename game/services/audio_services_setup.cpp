/*
 * Turns a sound bank into the audio manager's settings and creates the service objects in the
 * engine. audioSetupFrom collects the two music tracks and one clip-and-volume pair per Sound, and
 * createAudioManager copies that setup into a new manager. The manager builds its lookup table
 * from the pairs later, in its own start().
 */
#include "game/services/audio_services_setup.h"

float authoredSoundVolume(Sound sound) {
    switch (sound) {
        // Shots, pick-ups and the drone fire many times a second.
        case Sound::Pistol:
        case Sound::Rifle1:
        case Sound::Rifle2:
        case Sound::Rifle3:
        case Sound::Rifle4:
        case Sound::Shotgun:
        case Sound::DroneShooting:
        case Sound::CoinOrTokenCollect:
        case Sound::CoinOrTokenDrop:
            return 0.5f;
        case Sound::ButtonClick:
        case Sound::ToxicDamage:
            return 0.6f;
        case Sound::Win:
        case Sound::Lost:
        case Sound::PlayerBaseDestroy:
        case Sound::EnemyBaseDestroy:
        case Sound::Frenzy:
            return 0.9f;
        default:
            return 0.7f;
    }
}

std::vector<SoundAudioClipPair> soundAudioClipPairsFrom(const SoundBank& bank) {
    std::vector<SoundAudioClipPair> pairs;
    pairs.reserve(SoundBank::kSoundCount);
    for (std::int32_t raw = 0; raw < enumCount<Sound>(); ++raw) {
        // Counting from the enum's first value keeps this right when it is not 0: a first of 1 and
        // a count of 3 give 1, 2 and 3. A pair with an empty clip is still added, and TriggerSFX
        // skips it.
        const auto sound = static_cast<Sound>(EnumInfo<Sound>::first + raw);
        pairs.push_back(SoundAudioClipPair{sound, bank.clip(sound), authoredSoundVolume(sound)});
    }
    return pairs;
}

AudioManagerSetup audioSetupFrom(const SoundBank& bank) {
    AudioManagerSetup setup;
    setup.fightTrack = bank.music(MusicTrack::Fight);
    setup.ambientTrack = bank.music(MusicTrack::Ambient);
    setup.pairs = soundAudioClipPairsFrom(bank);
    return setup;
}

AudioManager& createAudioManager(engine::Engine& engine, const AudioManagerSetup& setup) {
    engine::GameObject& prefab = engine.createTemplate("SfxSource");
    // The source on the template is required: TriggerSFX looks for one on each borrowed copy, and
    // the toxic loop plays on this one directly.
    prefab.addComponent<AudioSource>().setVolume(0.7f);

    engine::GameObject& object = engine.createObject("AudioManager");
    AudioSource& music = object.addComponent<AudioSource>();
    music.setLoop(true);
    // The fields are in place before the first frame, where they are read.
    AudioManager& manager = object.addComponent<AudioManager>();
    manager.bgmSource = &music;
    manager.sfxSourcePrefab = prefab;
    manager.BGMFight = setup.fightTrack;
    manager.BGMAmbient = setup.ambientTrack;
    manager.bgmVolume = setup.bgmVolume;
    manager.soundAudioClipPairs = setup.pairs;
    return manager;
}

VibrationManager& createVibrationManager(engine::Engine& engine) {
    return engine.createObject("VibrationManager").addComponent<VibrationManager>();
}
