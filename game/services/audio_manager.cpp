/*
 * Plays music on one source and short effects on players borrowed from the object pool. Every
 * one-shot effect goes through TriggerSFX, which looks the sound up in SoundToClip, borrows a
 * player, records the loan in onLoan_ and schedules returnPlayer for the clip's length. The toxic
 * loop bypasses the pool and runs on the template's own source. Two switches gate playback, and
 * start() must fill the table and apply the saved switches before sounds can be heard as
 * configured.
 */
#include "game/services/audio_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/random.h"
#include "game/services/object_pool_manager.h"
#include "game/services/preference_source.h"

void AudioManager::Init() {
    DontDestroySingletonBehaviour::Init();
    engine().scenes().sceneLoaded.add(this, &AudioManager::OnSceneLoaded);
}

void AudioManager::start() {
    // The saved switches come first because PlayBGMFight below checks hearAudibleBGM: with music
    // saved as off, it returns without starting a track.
    const PreferenceData saved = PreferenceSource::read();
    SetBGMPermissionValue(saved.isBgmOn);
    hearAudibleSFX = saved.isSfxOn;

    if (const engine::GameObject* prefab = sfxSourcePrefab.get()) {
        if (ObjectPoolManager* pool = ObjectPoolManager::GetInstance()) {
            pool->SetMaxInitialSize(*prefab, kReservedEffectPlayers);
            sfxSource = pool->GetComponent<AudioSource>(*prefab);
        }
    }
    SoundToClip.clear();
    // If the authored list names a sound twice, the later pair replaces the earlier one.
    for (const SoundAudioClipPair& pair : soundAudioClipPairs) SoundToClip[pair.sound] = pair;
    PlayBGMFight();
}

void AudioManager::onDestroy() {
    // The table is static and shared, so a duplicate manager being destroyed must not empty it
    // under the live instance.
    if (instance.get() == this) SoundToClip.clear();
    DontDestroySingletonBehaviour::onDestroy();
}

void AudioManager::OnSceneLoaded(int buildIndex) {
    // Scene 0 is silent, scene 1 gets the fight track and any other index the ambient one. The
    // stop needs no switch check, while both play calls make their own.
    if (buildIndex == 0) {
        if (AudioSource* music = bgmSource.get()) music->stop();
    } else if (buildIndex == 1) {
        PlayBGMFight();
    } else {
        PlayBGMAmbient();
    }
}

// --- effects -------------------------------------------------------------

AudioManager* AudioManager::CallPlaySFX(Sound sound) {
    // Returns null when there is no live manager, so a caller that chains on the result has to
    // check it first.
    AudioManager* live = Instance();
    if (live) live->TriggerSFX(sound);
    return live;
}

AudioManager* AudioManager::PlaySFX(Sound sound) {
    TriggerSFX(sound);
    return this;
}

void AudioManager::PlayShootSFX(Sound sound) { TriggerSFX(sound); }

void AudioManager::TriggerSFX(Sound sound) {
    if (!hearAudibleSFX) return;
    auto found = SoundToClip.find(sound);
    // Checked before borrowing: a player taken for a pair without a clip
    // would never be scheduled back, and the pool runs dry after its cap.
    if (found == SoundToClip.end() || !found->second.audioClip) return;
    const SoundAudioClipPair pair = found->second;
    const engine::GameObject* prefab = sfxSourcePrefab.get();
    ObjectPoolManager* pool = prefab ? ObjectPoolManager::GetInstance() : nullptr;
    if (!pool) return;
    engine::GameObject* player = pool->GetObject(*prefab);
    if (!player) return;  // the pool is at its cap: this effect stays silent

    // The return runs much later, when the player may have been destroyed, so the callback holds a
    // handle that can be checked instead of a raw pointer.
    const engine::ObjectHandle handle = player->handle();
    try {
        AudioSource* source = player->getComponent<AudioSource>();
        if (!source) {
            // No loan has been recorded yet at this point, so handing the player back is all the
            // cleanup needed.
            pool->ReturnToPool(player);
            return;
        }
        player->setActive(true);
        source->playOnce(pair.audioClip, pair.volumeRange);
        sfxSource = source;
        // Each borrowing gets a new number. If a player out on loan 5 comes back early and goes
        // out again as loan 6, its entry now holds 6, and the timer for loan 5 does nothing.
        const std::uint64_t loan = nextLoan_++;
        if (auto it = loanOf(handle); it != onLoan_.end()) it->second = loan;
        else onLoan_.emplace_back(handle, loan);
        // Real time: menus and the paused world run at time scale 0, and a
        // player waiting on scaled time would never come back from them.
        after(static_cast<float>(pair.audioClip->length()),
              [this, handle, loan] { returnPlayer(handle, loan); }, engine::TimeKind::Real);
    } catch (...) {
        // An exception costs only this one sound. Dropping the entry also disarms a return that
        // was already scheduled, so the player cannot be handed back twice.
        if (auto it = loanOf(handle); it != onLoan_.end()) onLoan_.erase(it);
        if (engine::GameObject* stillThere = handle.get()) pool->ReturnToPool(stillThere);
    }
}

std::vector<std::pair<engine::ObjectHandle, std::uint64_t>>::iterator AudioManager::loanOf(
    const engine::ObjectHandle& player) {
    return std::find_if(onLoan_.begin(), onLoan_.end(), [&](const auto& e) { return e.first == player; });
}

void AudioManager::returnPlayer(const engine::ObjectHandle& player, std::uint64_t loan) {
    auto it = loanOf(player);
    if (it == onLoan_.end() || it->second != loan) return;
    // The entry goes before the object is looked at, so a player destroyed during its loan does
    // not stay in the list.
    onLoan_.erase(it);
    engine::GameObject* object = player.get();
    ObjectPoolManager* pool = object ? ObjectPoolManager::GetInstance() : nullptr;
    if (pool) pool->ReturnToPool(object);
}

void AudioManager::PlayCollectionSfx(Sound sound) {
    if (!canPlayCollectSfx) return;
    TriggerSFX(sound);
    // The block starts even if TriggerSFX stayed silent. With 0.075 s, pick-ups at 0 and 0.05 s
    // give one sound, and the next can be heard once the callback has reopened the gate.
    canPlayCollectSfx = false;
    // A name of at most 15 characters is kept inside the string: this runs
    // for every pickup.
    invoke("CollectSfxOpen", kCollectSfxBlockSeconds, [this] { canPlayCollectSfx = true; },
           engine::TimeKind::Real);
}

AudioSource* AudioManager::poisonSource() const {
    const engine::GameObject* prefab = sfxSourcePrefab.get();
    return prefab ? prefab->getComponent<AudioSource>() : nullptr;
}

void AudioManager::PlayPoisonedSfx(Sound sound) {
    if (!hearAudibleSFX) return;
    AudioSource* loop = poisonSource();
    auto found = SoundToClip.find(sound);
    if (!loop || found == SoundToClip.end() || !found->second.audioClip) return;
    // This source sits on the template and is never borrowed, so the loop takes no pool player and
    // has no timed return; it runs until StopPoisenedSfx.
    loop->setClip(found->second.audioClip);
    loop->setLoop(true);
    loop->setVolume(found->second.volumeRange);
    loop->play();
}

void AudioManager::StopPoisenedSfx() {
    // Whatever the effects switch says: a loop left running once the
    // switch went off could otherwise never be stopped again.
    AudioSource* loop = poisonSource();
    if (!loop) return;
    loop->stop();
    loop->setLoop(false);
    loop->setClip(nullptr);
}

void AudioManager::PlayFrenzySfx() {
    if (!hearAudibleSFX) return;
    // Reached only with effects on, so the music is not lowered for a sting nobody hears. With the
    // default volume it goes from 0.7 to 0.25 and back after 2.5 s of real time.
    if (AudioSource* music = bgmSource.get()) music->setVolume(kFrenzyDuckedVolume);
    TriggerSFX(Sound::Frenzy);
    invoke("FrenzyMusicRestore", kFrenzyDuckSeconds, [this] {
        // Music switched off meanwhile stays at 0 until it is switched on.
        AudioSource* music = bgmSource.get();
        if (music && hearAudibleBGM) music->setVolume(bgmVolume);
    }, engine::TimeKind::Real);
}

// --- music ---------------------------------------------------------------

void AudioManager::playMusic(const engine::ClipRef& clip, float volume) {
    AudioSource* music = bgmSource.get();
    if (!music) return;
    music->setClip(clip);
    music->setLoop(true);
    music->setVolume(volume);
    music->play();
}

void AudioManager::PlayBGMFight() {
    if (!hearAudibleBGM) return;
    // Remembered so that PlayBGM can restart the same track when music is switched back on.
    currentBGM = BGMFight;
    playMusic(currentBGM, bgmVolume);
}

void AudioManager::PlayBGMAmbient() {
    if (!hearAudibleBGM) return;
    currentBGM = BGMAmbient;
    playMusic(currentBGM, kAmbientVolume);
}

void AudioManager::PlayBGM() {
    if (!hearAudibleBGM) return;
    playMusic(currentBGM, bgmVolume);
}

// --- switches ------------------------------------------------------------

void AudioManager::SetSFXPermissionValue(bool canPlaySFX) {
    hearAudibleSFX = canPlaySFX;
    if (canPlaySFX) return;
    if (AudioSource* last = sfxSource.get()) {
        last->stop();
        last->setVolume(0.0f);
    }
    // Every effect still sounding falls silent too; the players go back to
    // the pool at their scheduled time.
    for (const auto& [player, loan] : onLoan_) {
        // A player may have been destroyed while on loan. The entries themselves stay, because
        // returnPlayer needs them to give the players back.
        if (engine::GameObject* object = player.get()) {
            if (AudioSource* source = object->getComponent<AudioSource>()) source->stop();
        }
    }
    // The toxic loop is not in onLoan_, so the pass above does not reach it.
    StopPoisenedSfx();
}

void AudioManager::SetSFXPermission(bool canPlaySFX) {
    SetSFXPermissionValue(canPlaySFX);
    TriggerSFX(Sound::ButtonClick);
}

void AudioManager::SetBGMPermissionValue(bool canPlayBGM) {
    hearAudibleBGM = canPlayBGM;
    if (canPlayBGM) {
        PlayBGM();
        return;
    }
    if (AudioSource* music = bgmSource.get()) {
        music->stop();
        // The 0 lasts until playMusic sets a volume again, which PlayBGM does when music is
        // switched on.
        music->setVolume(0.0f);
    }
}

void AudioManager::SetBGMPermission(bool canPlayBGM) {
    SetBGMPermissionValue(canPlayBGM);
    TriggerSFX(Sound::ButtonClick);
}

float AudioManager::GetSFXVolume(float _value1, float _value2) const {
    return engine::cosmeticRandom().range(_value1, _value2);
}

AudioManager* AudioManager::SetSound(float volumeMin, float volumeMax) {
    // Acts on the player TriggerSFX recorded last, so it belongs directly after the effect, as in
    // PlaySFX(s)->SetSound(0.4f, 0.6f).
    if (AudioSource* last = sfxSource.get()) last->setVolume(GetSFXVolume(volumeMin, volumeMax));
    return this;
}
