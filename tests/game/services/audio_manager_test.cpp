// The sound service on the recording output: start-up, pooled effect
// players, switches, throttles, the toxic loop and the music.
#include <gtest/gtest.h>

#include "audio_test_support.h"

using engine::GameObject;
using servicestest::AudioServicesTest;

namespace {

class AudioManagerTest : public AudioServicesTest {};

TEST_F(AudioManagerTest, StartUpReservesTenPlayersMapsThePairsAndStartsTheFightTrack) {
    AudioManager& m = startAudio();
    EXPECT_EQ(AudioManager::GetInstance(), &m);
    EXPECT_EQ(effectPooler().poolCounter, 10);
    ASSERT_NE(m.sfxSource.get(), nullptr);
    EXPECT_EQ(effectPooler().PooledObjects.size(), 9u);  // one taken as the last player

    ASSERT_EQ(AudioManager::SoundToClip.count(Sound::ButtonClick), 1u);
    EXPECT_EQ(AudioManager::SoundToClip.at(Sound::ButtonClick).audioClip->name(), "ButtonClick");
    EXPECT_FLOAT_EQ(AudioManager::SoundToClip.at(Sound::ButtonClick).volumeRange, 0.6f);

    EXPECT_EQ(m.currentBGM, m.BGMFight);
    EXPECT_TRUE(music(m).isPlaying());
    EXPECT_TRUE(music(m).loop());
    EXPECT_FLOAT_EQ(music(m).volume(), 0.7f);
    // The service and its players outlive scene changes.
    EXPECT_TRUE(m.gameObject().isPersistent());
}

TEST_F(AudioManagerTest, SavedSwitchesApplyOnTheFirstFrame) {
    AudioManager& m = startAudio(PreferenceData(false, false, true));
    EXPECT_FALSE(m.hearAudibleBGM);
    EXPECT_FALSE(m.IsSfxPlayable());
    EXPECT_FALSE(music(m).isPlaying());
    EXPECT_FLOAT_EQ(music(m).volume(), 0.0f);
    m.PlaySFX(Sound::Pistol);
    EXPECT_EQ(output->callsOf(engine::AudioCallKind::PlayOnce).size(), 0u);
}

TEST_F(AudioManagerTest, AnEffectBorrowsAPlayerAndReturnsItAfterItsLengthOnRealTime) {
    AudioManager& m = startAudio();
    eng->time().setTimeScale(0.0f);  // a menu or the paused world
    EXPECT_EQ(AudioManager::CallPlaySFX(Sound::Win), &m);
    ASSERT_EQ(m.borrowedPlayerCount(), 1u);
    AudioSource& player = *m.sfxSource.get();
    EXPECT_TRUE(player.gameObject().activeSelf());
    EXPECT_TRUE(player.isPlaying());
    EXPECT_FLOAT_EQ(player.volume(), 0.9f);
    EXPECT_EQ(plays("Win"), 1u);

    runSeconds(0.9);
    EXPECT_EQ(m.borrowedPlayerCount(), 1u);
    runSeconds(0.2);
    EXPECT_EQ(m.borrowedPlayerCount(), 0u);
    EXPECT_FALSE(player.gameObject().activeSelf());
    EXPECT_EQ(effectPooler().PooledObjects.size(), 9u);
    EXPECT_EQ(effectPooler().poolCounter, 10);
}

TEST_F(AudioManagerTest, OverlappingEffectsUseSeparatePlayersAndAnExhaustedPoolIsSilentNotBroken) {
    AudioManager& m = startAudio();
    for (int i = 0; i < 120; ++i) m.PlaySFX(Sound::Win);
    // 101 copies at most; the one taken at start-up is idle, not on loan.
    EXPECT_EQ(effectPooler().poolCounter, 101);
    EXPECT_EQ(m.borrowedPlayerCount(), 100u);
    EXPECT_EQ(plays("Win"), 100u);
    runSeconds(1.1);
    EXPECT_EQ(m.borrowedPlayerCount(), 0u);
    EXPECT_EQ(effectPooler().PooledObjects.size(), 100u);
    m.PlaySFX(Sound::Pistol);
    EXPECT_EQ(plays("Pistol"), 1u);
}

// Someone may send every pooled player back early (ReturnAllPooledObjects);
// the return scheduled for that first loan must not cut the player's next one.
TEST_F(AudioManagerTest, AnEarlyReturnedPlayerLentAgainKeepsItsNewLoan) {
    AudioManager& m = startAudio();
    m.PlaySFX(Sound::Win);  // lent until t = 1 s
    GameObject& player = m.sfxSource->gameObject();
    ObjectPoolManager::GetInstance()->ReturnAllPooledObjects();
    runSeconds(0.5);
    int guard = 0;
    do {
        m.PlaySFX(Sound::Win);  // lent until t = 1.5 s
    } while (&m.sfxSource->gameObject() != &player && ++guard < 50);
    ASSERT_EQ(&m.sfxSource->gameObject(), &player);
    runSeconds(0.7);
    EXPECT_TRUE(player.activeSelf());
    EXPECT_TRUE(m.sfxSource->isPlaying());
    runSeconds(0.4);
    EXPECT_FALSE(player.activeSelf());
}

// Mended: a pair without a clip used to borrow a player and never return
// it, so after 101 such calls every effect was silent.
TEST_F(AudioManagerTest, APairWithoutAClipNeverTakesAPlayer) {
    AudioManager& m = startAudio();
    for (int i = 0; i < 150; ++i) m.PlaySFX(Sound::PlayerHit);
    m.PlaySFX(Sound::Heal);  // no pair at all
    EXPECT_EQ(m.borrowedPlayerCount(), 0u);
    EXPECT_EQ(effectPooler().poolCounter, 10);
    EXPECT_EQ(effectPooler().PooledObjects.size(), 9u);
    m.PlaySFX(Sound::Pistol);
    EXPECT_EQ(plays("Pistol"), 1u);
}

// Mended: a borrowed player that cannot play goes straight back.
TEST_F(AudioManagerTest, APlayerThatCannotPlayIsReturnedAtOnce) {
    AudioManager& m = startAudio();
    GameObject& mute = eng->createTemplate("MuteSource");  // no AudioSource on it
    m.sfxSourcePrefab = mute;
    for (int i = 0; i < 150; ++i) m.PlaySFX(Sound::Pistol);
    ObjectPooler* p = ObjectPoolManager::GetInstance()->pooler("MuteSource");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->poolCounter, 3);
    EXPECT_EQ(p->PooledObjects.size(), 3u);
    EXPECT_EQ(m.borrowedPlayerCount(), 0u);
}

TEST_F(AudioManagerTest, WithEffectsOffNothingPlaysNotEvenTheSwitchClick) {
    AudioManager& m = startAudio();
    m.PlaySFX(Sound::Win);
    AudioSource& sounding = *m.sfxSource.get();
    m.SetSFXPermission(false);
    EXPECT_FALSE(sounding.isPlaying());
    EXPECT_FLOAT_EQ(sounding.volume(), 0.0f);

    m.PlaySFX(Sound::Pistol);
    AudioManager::CallPlaySFX(Sound::Pistol);
    m.PlayShootSFX(Sound::Pistol);
    m.PlayCollectionSfx(Sound::CoinOrTokenCollect);
    m.PlayFrenzySfx();
    m.PlayPoisonedSfx(Sound::ToxicDamage);
    EXPECT_EQ(plays("ButtonClick"), 0u);
    EXPECT_EQ(output->callsOf(engine::AudioCallKind::PlayOnce).size(), 1u);  // the Win before
    EXPECT_FALSE(m.poisonSource()->isPlaying());
    EXPECT_FLOAT_EQ(music(m).volume(), 0.7f);  // no frenzy ducking either

    m.SetSFXPermission(true);
    EXPECT_EQ(plays("ButtonClick"), 1u);
    // Music switches click as well, as long as effects are on.
    m.SetBGMPermission(false);
    EXPECT_EQ(plays("ButtonClick"), 2u);
}

TEST_F(AudioManagerTest, ToxicLoopPlaysOnTheTemplatesOwnSourceUntilStopped) {
    AudioManager& m = startAudio();
    m.PlayPoisonedSfx(Sound::ToxicDamage);
    AudioSource& loop = *m.poisonSource();
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(loop.loop());
    EXPECT_FLOAT_EQ(loop.volume(), 0.6f);
    runSeconds(2.0);  // far past the clip's length
    EXPECT_TRUE(loop.isPlaying());
    m.StopPoisenedSfx();
    EXPECT_FALSE(loop.isPlaying());
    EXPECT_FALSE(loop.loop());
    EXPECT_EQ(loop.clip(), nullptr);
}

// Mended: the loop used to keep sounding once effects were off, and every
// later stop was skipped.
TEST_F(AudioManagerTest, ToxicLoopEndsWhenEffectsGoOffAndTheStopAlwaysStops) {
    struct Case {
        const char* how;
        void (*silence)(AudioManager&);
    };
    const Case cases[] = {
        {"settings switch", [](AudioManager& m) { m.SetSFXPermission(false); }},
        {"switch without click", [](AudioManager& m) { m.SetSFXPermissionValue(false); }},
        {"field cleared, then stopped", [](AudioManager& m) { m.hearAudibleSFX = false; m.StopPoisenedSfx(); }},
    };
    AudioManager& m = startAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        m.SetSFXPermissionValue(true);
        m.PlayPoisonedSfx(Sound::ToxicDamage);
        ASSERT_TRUE(m.poisonSource()->isPlaying());
        c.silence(m);
        EXPECT_FALSE(m.poisonSource()->isPlaying());
        EXPECT_EQ(m.poisonSource()->clip(), nullptr);
        m.StopPoisenedSfx();  // a second stop is harmless
    }
}

TEST_F(AudioManagerTest, PickUpSoundIsThrottledOnRealTime) {
    AudioManager& m = startAudio();
    eng->time().setTimeScale(0.0f);  // pick-ups may land while a popup pauses the world
    struct Step {
        double waitBefore;
        std::size_t heardSoFar;
    };
    // 0.075 s block: a second pick-up 0.05 s later is swallowed, one 0.1 s
    // after the last heard one is heard.
    const Step steps[] = {{0.0, 1u}, {0.05, 1u}, {0.2, 2u}, {0.1, 3u}, {0.05, 3u}};
    for (const Step& s : steps) {
        runSeconds(s.waitBefore);
        m.PlayCollectionSfx(Sound::CoinOrTokenCollect);
        EXPECT_EQ(plays("Coin"), s.heardSoFar) << "after waiting " << s.waitBefore;
    }
}

TEST_F(AudioManagerTest, MusicSwitchStopsAtOnceAndResumesTheLastTrackAtTheMusicVolume) {
    AudioManager& m = startAudio();
    m.PlayBGMAmbient();
    EXPECT_EQ(music(m).clip(), m.BGMAmbient);
    EXPECT_FLOAT_EQ(music(m).volume(), 0.9f);

    m.SetBGMPermission(false);
    EXPECT_FALSE(music(m).isPlaying());
    EXPECT_FLOAT_EQ(music(m).volume(), 0.0f);
    m.PlayBGMFight();  // ignored while music is off
    EXPECT_FALSE(music(m).isPlaying());
    EXPECT_EQ(m.currentBGM, m.BGMAmbient);

    m.SetBGMPermission(true);
    EXPECT_TRUE(music(m).isPlaying());
    EXPECT_EQ(music(m).clip(), m.BGMAmbient);
    EXPECT_FLOAT_EQ(music(m).volume(), 0.7f);
}

TEST_F(AudioManagerTest, SceneLoadsPickTheTrack) {
    for (int i = 0; i < 3; ++i) eng->scenes().registerScene(i, "Scene" + std::to_string(i), [](engine::Engine&) {});
    AudioManager& m = startAudio();
    struct Case {
        int scene;
        bool playing;
        const char* track;
        float volume;
    };
    for (const Case c : {Case{2, true, "Ambient", 0.9f}, Case{1, true, "Fight", 0.7f}, Case{0, false, "Fight", 0.7f},
                         Case{2, true, "Ambient", 0.9f}}) {
        SCOPED_TRACE(c.scene);
        eng->scenes().loadScene(c.scene);
        ASSERT_EQ(AudioManager::GetInstance(), &m);
        EXPECT_EQ(music(m).isPlaying(), c.playing);
        EXPECT_EQ(music(m).clip()->name(), c.track);
        EXPECT_FLOAT_EQ(music(m).volume(), c.volume);
    }
}

TEST_F(AudioManagerTest, FrenzyDucksTheMusicForTwoAndAHalfRealSeconds) {
    AudioManager& m = startAudio();
    eng->time().setTimeScale(0.0f);
    m.PlayFrenzySfx();
    EXPECT_EQ(plays("Frenzy"), 1u);
    EXPECT_FLOAT_EQ(music(m).volume(), 0.25f);
    runSeconds(2.4);
    EXPECT_FLOAT_EQ(music(m).volume(), 0.25f);
    runSeconds(0.2);
    EXPECT_FLOAT_EQ(music(m).volume(), 0.7f);

    // Music switched off during the duck stays silent.
    m.PlayFrenzySfx();
    m.SetBGMPermissionValue(false);
    runSeconds(3.0);
    EXPECT_FLOAT_EQ(music(m).volume(), 0.0f);
}

TEST_F(AudioManagerTest, VolumesDrawnBetweenTheBoundsForTheLastPlayer) {
    AudioManager& m = startAudio();
    m.PlaySFX(Sound::Pistol);
    for (int i = 0; i < 20; ++i) {
        const float v = m.SetSound(0.2f, 0.4f)->sfxSource->volume();
        EXPECT_GE(v, 0.2f);
        EXPECT_LE(v, 0.4f);
    }
    EXPECT_FLOAT_EQ(m.GetSFXVolume(0.5f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(m.GetBGMVolume(), 0.7f);
}

TEST_F(AudioManagerTest, ASecondServiceRemovesItselfAndTheFirstKeepsPlaying) {
    AudioManager& m = startAudio();
    GameObject& second = eng->createObject("AudioManager2");
    second.addComponent<AudioManager>();
    eng->step();
    EXPECT_EQ(AudioManager::GetInstance(), &m);
    m.PlaySFX(Sound::Pistol);
    EXPECT_EQ(plays("Pistol"), 1u);
}

TEST_F(AudioManagerTest, WithoutAServiceTheStaticCallIsANoOp) {
    EXPECT_EQ(AudioManager::CallPlaySFX(Sound::Pistol), nullptr);
    EXPECT_TRUE(output->calls().empty());
}

TEST_F(AudioManagerTest, EverySoundOfTheBankGetsItsClip) {
    const std::vector<SoundAudioClipPair> pairs = soundAudioClipPairsFrom(SoundBank::synthesise());
    ASSERT_EQ(pairs.size(), SoundBank::kSoundCount);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(toInt(pairs[i].sound), static_cast<std::int32_t>(i));
        ASSERT_NE(pairs[i].audioClip, nullptr);
        EXPECT_EQ(pairs[i].audioClip->name(), enumName(pairs[i].sound));
        EXPECT_GT(pairs[i].volumeRange, 0.0f);
        EXPECT_LE(pairs[i].volumeRange, 1.0f);
    }
}

}  // namespace
