#pragma once
// The frame clock. Simulation code reads time only from here; the Engine
// advances it once per frame from an injectable FrameClock, so headless runs
// and tests never see the wall clock.
#include <cstdint>
#include <memory>

namespace engine {

// Answers how much real time the frame that is starting took. The desktop
// front end measures it (and may sleep to honour targetFrameRate); headless
// runs and tests use FixedFrameClock.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double nextFrameSeconds(int targetFrameRate) = 0;
};

class FixedFrameClock final : public FrameClock {
public:
    explicit FixedFrameClock(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
    double nextFrameSeconds(int) override { return frameSeconds_; }
    void setFrameSeconds(double s) { frameSeconds_ = s; }

private:
    double frameSeconds_;
};

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // The scaled step of a long stall (debugger, slow load) is clipped to
    // this, so physics does not try to catch up with dozens of steps in one
    // frame. The unscaled clock is not: a real-time wait after a stall ends
    // when that much real time has passed.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    // Inside fixedUpdate and physics callbacks deltaTime() is the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = s; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }  // scaled seconds since start
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0.0f ? 0.0f : s; }
    // Frames begun so far: 1 during the first frame.
    std::int64_t frameCount() const { return frameCount_; }
    // -1 = the platform's default; headless runs ignore it.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool inFixedStep() const { return inFixedStep_; }

    // Driven by the Engine's frame loop.
    void beginFrame(double realSeconds);
    // Number of fixed steps due this frame (consumes the accumulator).
    int takeFixedSteps();
    void enterFixedStep();
    void leaveFixedStep();

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = kFixedDeltaTime;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    float timeScale_ = 1.0f;
    std::int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;
    bool inFixedStep_ = false;
};

}  // namespace engine
