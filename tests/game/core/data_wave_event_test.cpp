// The waves' shared start and end events.
#include <gtest/gtest.h>

#include <string>

#include "game/core/data/data_records.h"

namespace {

// Checks that WaveData's two static events call listeners in order and honour unsubscribing, even
// from inside a raise. Listeners append to a local string, so one comparison covers both order and
// arguments. The events outlive a single test while the listeners hold references to its locals,
// so the fixture empties both events afterwards.
class WaveEvents : public testing::Test {
protected:
    void TearDown() override { WaveData::ResetStaticState(); }
};

TEST_F(WaveEvents, ListenersRunInSubscriptionOrderWithTheIndex) {
    std::string calls;
    WaveData::OnWaveStarted.Subscribe([&](std::int32_t i) { calls += "a" + std::to_string(i); });
    const auto b = WaveData::OnWaveStarted.Subscribe([&](std::int32_t i) { calls += "b" + std::to_string(i); });
    WaveData::OnWaveEnded.Subscribe([&](std::int32_t i) { calls += "end" + std::to_string(i); });
    WaveData::OnWaveStarted.Raise(2);
    WaveData::OnWaveStarted.Unsubscribe(b);
    WaveData::OnWaveStarted.Raise(3);
    WaveData::OnWaveEnded.Raise(3);
    EXPECT_EQ(calls, "a2b2a3end3");
}

TEST_F(WaveEvents, UnsubscribingDuringARaiseStopsLaterCalls) {
    std::string calls;
    WaveEvent::Handle second = 0;
    WaveEvent::Handle first = 0;
    // The listener captures both handles by reference, so it sees the value that second receives
    // only after this subscription. The first raise yields "1" then "3", the second just "3".
    first = WaveData::OnWaveEnded.Subscribe([&](std::int32_t) {
        calls += "1";
        WaveData::OnWaveEnded.Unsubscribe(first);   // itself
        WaveData::OnWaveEnded.Unsubscribe(second);  // and the next one
    });
    second = WaveData::OnWaveEnded.Subscribe([&](std::int32_t) { calls += "2"; });
    WaveData::OnWaveEnded.Subscribe([&](std::int32_t) { calls += "3"; });
    WaveData::OnWaveEnded.Raise(0);
    WaveData::OnWaveEnded.Raise(1);
    EXPECT_EQ(calls, "133");
    WaveData::ResetStaticState();
    EXPECT_EQ(WaveData::OnWaveEnded.ListenerCount(), 0U);
}

}  // namespace
