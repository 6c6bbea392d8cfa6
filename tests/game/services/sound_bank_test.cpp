// The game's sounds are made by code, so a slip in a recipe (a tone placed
// past the end, a gain of zero, a copy-pasted recipe under another name) would
// go unheard until someone listens. These tests listen for such slips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/services/sound_bank.h"
#include "tests/game/services/clip_features.h"

namespace {

using clip_features::distance;

class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new SoundBank(SoundBank::synthesise()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const SoundBank& bank() { return *bank_; }

    static std::vector<engine::ClipRef> everyClip() {
        std::vector<engine::ClipRef> clips;
        for (std::int32_t i = 0; i < enumCount<Sound>(); ++i) clips.push_back(bank().clip(static_cast<Sound>(i)));
        clips.push_back(bank().music(MusicTrack::Fight));
        clips.push_back(bank().music(MusicTrack::Ambient));
        return clips;
    }

private:
    static inline SoundBank* bank_ = nullptr;
};

TEST_F(SoundBankTest, EveryEffectExistsUnderItsOwnNameAndOnlyThoseDo) {
    for (std::int32_t i = 0; i < enumCount<Sound>(); ++i) {
        const auto sound = static_cast<Sound>(i);
        const auto clip = bank().clip(sound);
        ASSERT_NE(clip, nullptr) << enumName(sound);
        EXPECT_EQ(clip->name(), enumName(sound));
    }
    EXPECT_EQ(bank().clip(static_cast<Sound>(44)), nullptr);
    EXPECT_EQ(bank().clip(static_cast<Sound>(-1)), nullptr);
    EXPECT_EQ(bank().music(MusicTrack::Fight)->name(), "BGMFight");
    EXPECT_EQ(bank().music(MusicTrack::Ambient)->name(), "BGMAmbient");
}

// Loud enough to hear, never clipped, and sounding through most of its
// length: a clip whose tail is dead air holds its pooled player for nothing.
TEST_F(SoundBankTest, EveryClipIsAudibleUnclippedAndFillsItsLength) {
    for (const auto& clip : everyClip()) {
        SCOPED_TRACE(clip->name());
        EXPECT_GT(clip_features::rms(*clip), 0.03);
        float peak = 0.0f;
        for (std::size_t i = 0; i < clip->frameCount(); ++i) peak = std::max(peak, std::fabs(clip->sample(i)));
        EXPECT_LE(peak, 1.0f);
        EXPECT_GT(peak, 0.4f);
        std::size_t lastAudible = 0;  // the last sample within 40 dB of the peak
        for (std::size_t i = 0; i < clip->frameCount(); ++i) {
            if (std::fabs(clip->sample(i)) > 0.01f * peak) lastAudible = i;
        }
        EXPECT_GT(static_cast<double>(lastAudible), 0.6 * static_cast<double>(clip->frameCount()));
    }
}

TEST_F(SoundBankTest, LengthsSuitWhatEachSoundIsFor) {
    struct Case {
        Sound sound;
        double shortest, longest;
    };
    const Case cases[] = {
        {Sound::ButtonClick, 0.03, 0.1},     {Sound::DroneShooting, 0.05, 0.2},  // frequent: must be short
        {Sound::Pistol, 0.15, 0.5},          {Sound::Rifle1, 0.15, 0.5},        {Sound::Shotgun, 0.4, 0.9},
        {Sound::CoinOrTokenCollect, 0.1, 0.35}, {Sound::CoinOrTokenDrop, 0.1, 0.4},
        {Sound::Win, 1.5, 3.0},              {Sound::Lost, 1.5, 3.0},            {Sound::PlayerBaseDestroy, 2.0, 3.5},
        {Sound::ToxicDamage, 0.5, 2.0},
    };
    for (const Case& c : cases) {
        const double length = bank().clip(c.sound)->length();
        EXPECT_GE(length, c.shortest) << enumName(c.sound);
        EXPECT_LE(length, c.longest) << enumName(c.sound);
    }
    for (const auto track : {MusicTrack::Fight, MusicTrack::Ambient}) {
        const auto music = bank().music(track);
        EXPECT_GE(music->length(), 8.0) << music->name();
        EXPECT_LE(music->length(), 16.0) << music->name();
        EXPECT_GE(music->sampleRate(), 22050);
    }
}

// No two clips may sound alike: each sound tells the player something else.
TEST_F(SoundBankTest, EveryClipSoundsDifferentFromEveryOther) {
    const auto clips = everyClip();
    std::vector<clip_features::Features> features;
    for (const auto& clip : clips) features.push_back(clip_features::measure(*clip));
    double closest = 1e9;
    std::string closestPair;
    for (std::size_t a = 0; a < clips.size(); ++a) {
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            const double d = distance(features[a], features[b]);
            if (d < closest) {
                closest = d;
                closestPair = clips[a]->name() + " / " + clips[b]->name();
            }
        }
    }
    RecordProperty("closestPair", closestPair + " " + std::to_string(closest));
    EXPECT_GT(closest, 0.2) << closestPair;
    // The measure itself must see a copy, and a quieter copy, as the same sound.
    const auto pistol = bank().clip(Sound::Pistol);
    std::vector<float> quieter(pistol->floatSamples().begin(), pistol->floatSamples().end());
    for (float& sample : quieter) sample *= 0.5f;
    const auto quieterPistol = engine::AudioClip::fromFloat("quieter", pistol->sampleRate(), std::move(quieter));
    EXPECT_LT(distance(clip_features::measure(*pistol), clip_features::measure(*quieterPistol)), 1e-6);
}

// The sound's character, coarsely: shots hit at once, blasts sit low (below
// 800 Hz on average), chimes and coins high (above 1 kHz). Catches a recipe
// wired to the wrong sound.
TEST_F(SoundBankTest, EachSoundHasTheCharacterOfWhatItIs) {
    auto attackSeconds = [](const engine::AudioClip& clip) {
        float peak = 0.0f;
        std::size_t at = 0;
        for (std::size_t i = 0; i < clip.frameCount(); ++i) {
            if (std::fabs(clip.sample(i)) > peak) {
                peak = std::fabs(clip.sample(i));
                at = i;
            }
        }
        return static_cast<double>(at) / clip.sampleRate();
    };
    for (const Sound shot : {Sound::Pistol, Sound::Rifle1, Sound::Rifle2, Sound::Rifle3, Sound::Rifle4, Sound::Shotgun,
                             Sound::DroneShooting, Sound::PlayerHit}) {
        EXPECT_LT(attackSeconds(*bank().clip(shot)), 0.03) << enumName(shot);
    }
    for (const Sound blast : {Sound::PlayerBaseDestroy, Sound::EnemyBaseDestroy, Sound::FrenzyGrenade}) {
        EXPECT_LT(clip_features::measure(*bank().clip(blast)).centroidHz(), 800.0) << enumName(blast);
    }
    for (const Sound bright : {Sound::CoinOrTokenDrop, Sound::CoinOrTokenCollect, Sound::ChestReward,
                               Sound::FreeStuffCollect}) {
        EXPECT_GT(clip_features::measure(*bank().clip(bright)).centroidHz(), 1000.0) << enumName(bright);
    }
    // Fields rising get louder towards their end; closing ones fade.
    for (const Sound rising : {Sound::ForceField, Sound::GeneratorForceField, Sound::PowerDraw}) {
        const auto shape = clip_features::measure(*bank().clip(rising)).envelope;
        EXPECT_GT(shape[5], shape[0]) << enumName(rising);
    }
    for (const Sound closing : {Sound::ForceFieldClose, Sound::GeneratorForceFieldClose, Sound::LaserGateRemove}) {
        const auto shape = clip_features::measure(*bank().clip(closing)).envelope;
        EXPECT_LT(shape[6], shape[1]) << enumName(closing);
    }
}

// A loop's end must run into its start: the jump across the seam is no
// bigger than the jumps inside the clip. One-shots end at silence.
TEST_F(SoundBankTest, LoopsAreSeamlessAndOneShotsEndAtSilence) {
    auto largestStep = [](const engine::AudioClip& clip) {
        float step = 0.0f;
        for (std::size_t i = 1; i < clip.frameCount(); ++i) step = std::max(step, std::fabs(clip.sample(i) - clip.sample(i - 1)));
        return step;
    };
    auto levelNearSeam = [](const engine::AudioClip& clip, bool atEnd) {
        const auto window = static_cast<std::size_t>(clip.sampleRate() / 10);
        return atEnd ? clip_features::rms(clip, clip.frameCount() - window, clip.frameCount()) : clip_features::rms(clip, 0, window);
    };
    std::vector<engine::ClipRef> loops = {bank().music(MusicTrack::Fight), bank().music(MusicTrack::Ambient)};
    for (std::int32_t i = 0; i < enumCount<Sound>(); ++i) {
        const auto sound = static_cast<Sound>(i);
        const auto clip = bank().clip(sound);
        if (soundLoops(sound)) {
            loops.push_back(clip);
            // A steady effect loop keeps its level across the seam.
            EXPECT_NEAR(levelNearSeam(*clip, true) / levelNearSeam(*clip, false), 1.0, 0.35) << clip->name();
        } else {
            EXPECT_LT(std::fabs(clip->sample(clip->frameCount() - 1)), 0.001f) << clip->name();
        }
    }
    EXPECT_TRUE(soundLoops(Sound::ToxicDamage));
    for (const auto& loop : loops) {
        const float seam = std::fabs(loop->sample(0) - loop->sample(loop->frameCount() - 1));
        EXPECT_LE(seam, largestStep(*loop)) << loop->name();
        // Music never drops out at the loop point.
        EXPECT_GT(levelNearSeam(*loop, true), 0.1 * clip_features::rms(*loop)) << loop->name();
        EXPECT_GT(levelNearSeam(*loop, false), 0.1 * clip_features::rms(*loop)) << loop->name();
    }
}

TEST_F(SoundBankTest, SynthesisIsDeterministic) {
    for (const Sound sound : {Sound::Shotgun, Sound::GeneratorShock, Sound::ToxicDamage, Sound::EnemyBaseDestroy}) {
        const auto again = synthesiseSound(sound);
        const auto first = bank().clip(sound);
        ASSERT_EQ(again->frameCount(), first->frameCount());
        EXPECT_TRUE(std::equal(again->floatSamples().begin(), again->floatSamples().end(), first->floatSamples().begin()))
            << enumName(sound);
    }
    const auto music = synthesiseMusic(MusicTrack::Ambient);
    EXPECT_TRUE(std::equal(music->int16Samples().begin(), music->int16Samples().end(),
                           bank().music(MusicTrack::Ambient)->int16Samples().begin()));
}

}  // namespace

// A run nobody hears plays the silent bank; what it records (which clip, for
// how long, looping or not) must be what the real bank would give.
TEST_F(SoundBankTest, TheSilentBankMatchesTheRealOneInAllButTheSamples) {
    const SoundBank silent = SoundBank::silent();
    auto same = [](const engine::ClipRef& real, const engine::ClipRef& quiet, const std::string& what) {
        ASSERT_NE(quiet, nullptr) << what;
        EXPECT_EQ(quiet->name(), real->name()) << what;
        EXPECT_EQ(quiet->sampleRate(), real->sampleRate()) << what;
        EXPECT_EQ(quiet->frameCount(), real->frameCount()) << what;
        EXPECT_EQ(quiet->format(), real->format()) << what;
        for (std::size_t f = 0; f < quiet->frameCount(); f += 97) ASSERT_EQ(quiet->sample(f), 0.0f) << what;
    };
    for (std::int32_t i = 0; i < enumCount<Sound>(); ++i) {
        const auto sound = static_cast<Sound>(i);
        same(bank().clip(sound), silent.clip(sound), std::string(enumName(sound)));
    }
    same(bank().music(MusicTrack::Fight), silent.music(MusicTrack::Fight), "fight track");
    same(bank().music(MusicTrack::Ambient), silent.music(MusicTrack::Ambient), "ambient track");
}
