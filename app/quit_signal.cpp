/*
 * A signal handler stores into one flag that the run loop polls between frames; repeated signals
 * change nothing, and the flag stays set until cleared.
 */
#include "app/quit_signal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t quitFlag = 0;

extern "C" void onQuitSignal(int) { quitFlag = 1; }

}  // namespace

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool quitSignalled() { return quitFlag != 0; }

void clearQuitSignal() { quitFlag = 0; }
