#pragma once
// Shared helpers for the engine tests: a component that writes every hook
// it receives into a log, and a fixture that owns a fresh Engine.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/static_reset.h"

namespace enginetest {

inline std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}

// Logs "<label>.<hook>"; optional callbacks let a test act inside a hook.
class Recorder : public engine::ComponentOf<Recorder> {
public:
    explicit Recorder(std::string label = "r") : label(std::move(label)) {}
    std::string label;
    bool logFrames = true;  // fixedUpdate/update/lateUpdate too
    std::function<void(Recorder&)> onAwake, onEnableDo, onStart, onUpdate, onDisableDo, onDestroyDo;

    void awake() override { note("awake"); if (onAwake) onAwake(*this); }
    void onEnable() override { note("onEnable"); if (onEnableDo) onEnableDo(*this); }
    void start() override { note("start"); if (onStart) onStart(*this); }
    void fixedUpdate() override { if (logFrames) note("fixedUpdate"); }
    void update() override { if (logFrames) note("update"); if (onUpdate) onUpdate(*this); }
    void lateUpdate() override { if (logFrames) note("lateUpdate"); }
    void onDisable() override { note("onDisable"); if (onDisableDo) onDisableDo(*this); }
    void onDestroy() override { note("onDestroy"); if (onDestroyDo) onDestroyDo(*this); }

    void note(const std::string& hook) { log().push_back(label + "." + hook); }

    static void describeFields(engine::ComponentFields<Recorder>& f) { f.field("label", &Recorder::label); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::resetStatics();
        log().clear();
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        eng.reset();
        engine::resetStatics();
        log().clear();
    }
    // Adds a GameObject holding one Recorder.
    Recorder& recorder(const std::string& label, engine::GameObject* parent = nullptr) {
        return eng->createObject(label, parent).addComponent<Recorder>(label);
    }
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace enginetest
