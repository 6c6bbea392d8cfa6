#pragma once
// The run-long sound service: background music (a fight and an ambient
// track) on one source, short effects named by `Sound` on players borrowed
// from the run-long pool, the looping toxic-damage sound, the frenzy sting,
// and the player's music and effects switches.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/handle.h"
#include "engine/static_handle.h"
#include "game/core/enums.h"
#include "game/services/audio_source.h"
#include "game/services/singleton_behaviour.h"

// Which clip a `Sound` plays, and how loud.
struct SoundAudioClipPair {
    Sound sound = Sound::ButtonClick;
    engine::ClipRef audioClip;
    float volumeRange = 0.7f;  // the playback volume
};

class AudioManager : public Ostrel::DontDestroySingletonBehaviour<AudioManager> {
public:
    // Effect players reserved in the pool at start-up.
    static constexpr int kReservedEffectPlayers = 10;
    static constexpr float kAmbientVolume = 0.9f;
    static constexpr float kFrenzyDuckedVolume = 0.25f;
    static constexpr float kFrenzyDuckSeconds = 2.5f;
    static constexpr float kCollectSfxBlockSeconds = 0.075f;

    // Authored.
    engine::Handle<AudioSource> bgmSource;
    // A template holding an AudioSource: what the pool copies. Its own
    // source plays the toxic-damage loop.
    engine::ObjectHandle sfxSourcePrefab;
    engine::ClipRef BGMFight;
    engine::ClipRef BGMAmbient;
    float bgmVolume = 0.7f;
    std::vector<SoundAudioClipPair> soundAudioClipPairs;

    // Runtime.
    engine::Handle<AudioSource> sfxSource;  // the effect player used last
    bool hearAudibleSFX = true;
    bool hearAudibleBGM = true;
    engine::ClipRef currentBGM;
    bool canPlayCollectSfx = true;

    // Filled from soundAudioClipPairs at start-up; emptied by
    // engine::resetStatics() and when the service is destroyed.
    static inline std::map<Sound, SoundAudioClipPair> SoundToClip;

    static AudioManager* GetInstance() { return Instance(); }

    // Effects: nothing when effects are off or the sound has no clip.
    static AudioManager* CallPlaySFX(Sound sound);
    AudioManager* PlaySFX(Sound sound);
    void PlayShootSFX(Sound sound);
    // At most one pick-up sound per kCollectSfxBlockSeconds of real time.
    void PlayCollectionSfx(Sound sound);
    void PlayPoisonedSfx(Sound sound);
    // Always stops the toxic loop, whatever the effects switch says.
    void StopPoisenedSfx();
    void PlayFrenzySfx();

    void PlayBGMFight();
    void PlayBGMAmbient();
    void PlayBGM();

    // From the settings screen: apply, then play ButtonClick (heard only
    // when effects are on afterwards).
    void SetSFXPermission(bool canPlaySFX);
    void SetBGMPermission(bool canPlayBGM);
    // The same without the click. Switching effects off silences every
    // effect that is sounding, the toxic loop included.
    void SetSFXPermissionValue(bool canPlaySFX);
    void SetBGMPermissionValue(bool canPlayBGM);

    bool IsSfxPlayable() const { return hearAudibleSFX; }
    float GetBGMVolume() const { return bgmVolume; }
    // Uniform between the two (cosmetic random stream).
    float GetSFXVolume(float _value1, float _value2) const;
    // The last effect player's volume, drawn between the two.
    AudioManager* SetSound(float volumeMin, float volumeMax);
    void OnWorldStart() {}

    // Effect players on loan (sounding, or waiting for their return).
    std::size_t borrowedPlayerCount() const { return onLoan_.size(); }
    // The source of the toxic loop: the template's own, or none.
    AudioSource* poisonSource() const;

    void start() override;
    void onDestroy() override;
    void visitHandles(engine::HandleVisitor& v) override { engine::visitAll(v, bgmSource, sfxSourcePrefab, sfxSource); }

protected:
    void Init() override;

private:
    void TriggerSFX(Sound sound);
    void OnSceneLoaded(int buildIndex);
    void playMusic(const engine::ClipRef& clip, float volume);
    void returnPlayer(const engine::ObjectHandle& player, std::uint64_t loan);

    // Player -> number of its current loan: a return scheduled for an older
    // loan (the player came back early and went out again) is skipped. A
    // flat list (a handful of effects sound at once), so an effect takes no
    // heap memory once the list has its size.
    std::vector<std::pair<engine::ObjectHandle, std::uint64_t>> onLoan_;
    std::vector<std::pair<engine::ObjectHandle, std::uint64_t>>::iterator loanOf(const engine::ObjectHandle& player);
    std::uint64_t nextLoan_ = 1;
    static inline const engine::StaticResetToken soundToClipReset_ =
        engine::registerStaticReset([] { SoundToClip.clear(); });
};
