/*
 * Feeds synthetic SDL events through the window's event polling and checks the input state that
 * comes out. The helpers each queue one event, and nothing reaches the state until the next poll,
 * so the events pushed between two polls count as one frame. Each test polls once before pushing
 * anything to clear what is already queued, then keeps passing the same state object, which is how
 * holds are seen to last and presses to end.
 */
#include <SDL2/SDL.h>

#include "gl_fixture.h"

namespace {

// The modifier travels in the event itself, because pushing an event does not change SDL's own
// keyboard state.
void pushKey(SDL_Keycode key, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

void pushMouseButton(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

TEST_F(GlTest, KeysReportPressOnceAndHoldUntilReleased) {
    engine::InputState in;
    window->pollEvents(in);
    pushKey(SDLK_w, true);
    pushKey(SDLK_LEFT, true);
    window->pollEvents(in);
    EXPECT_TRUE(in.isDown(engine::Key::W));
    EXPECT_TRUE(in.wasPressed(engine::Key::W));
    // Two keys at right angles give a direction of length 1, so the x part is -1/√2, about
    // -0.7071, instead of -1.
    EXPECT_NEAR(in.movementAxes().x, -0.7071f, 1e-3f);

    pushKey(SDLK_w, true, true);  // key repeat
    window->pollEvents(in);
    EXPECT_TRUE(in.isDown(engine::Key::W));
    EXPECT_FALSE(in.wasPressed(engine::Key::W)) << "repeats are not new presses";

    pushKey(SDLK_w, false);
    window->pollEvents(in);
    EXPECT_FALSE(in.isDown(engine::Key::W));
    // Left has had no event since the first press, so a hold must outlast frames that do not
    // mention the key.
    EXPECT_TRUE(in.isDown(engine::Key::Left));
}

TEST_F(GlTest, PointerGoesDownHoldsAndReleases) {
    engine::InputState in;
    window->pollEvents(in);
    pushMouseButton(true, 100, 50);
    window->pollEvents(in);
    EXPECT_TRUE(in.pointer.wentDown);
    EXPECT_TRUE(in.pointer.held);
    EXPECT_EQ(in.pointer.position, glm::vec2(100, 50));
    EXPECT_FALSE(in.pointer.isTouch);
    // A poll with no new mouse event ends the press edge but keeps the hold.
    window->pollEvents(in);
    EXPECT_FALSE(in.pointer.wentDown);
    EXPECT_TRUE(in.pointer.held);
    // A click inside one frame shows both edges and ends up not held.
    pushMouseButton(false, 101, 51);
    // The button is still held from the first press, so the release queued before this ends that
    // hold and this pair is a whole click. The last event decides both the hold and the position.
    pushMouseButton(true, 102, 52);
    pushMouseButton(false, 103, 53);
    window->pollEvents(in);
    EXPECT_TRUE(in.pointer.released);
    EXPECT_TRUE(in.pointer.wentDown);
    EXPECT_FALSE(in.pointer.held);
    EXPECT_EQ(in.pointer.position, glm::vec2(103, 53));
}

TEST_F(GlTest, WindowSignalsPauseWhileUnfocusedOrMinimised) {
    engine::InputState in;
    window->pollEvents(in);
    EXPECT_EQ(in.drawableSize, glm::ivec2(kWidth, kHeight));
    EXPECT_GE(in.uiScale, 1.0f);
    // Starts from a known focused state, since a test window may or may not get focus from the
    // desktop.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->pollEvents(in);
    EXPECT_FALSE(in.paused);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    window->pollEvents(in);
    EXPECT_TRUE(in.paused);
    // Focus returns in the same poll, so minimising alone must account for the pause.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->pollEvents(in);
    EXPECT_TRUE(in.paused);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->pollEvents(in);
    EXPECT_FALSE(in.paused);
}

TEST_F(GlTest, F11AndAltEnterToggleFullscreen) {
    engine::InputState in;
    window->pollEvents(in);
    bool before = window->isFullscreen();
    pushKey(SDLK_F11, true);
    pushKey(SDLK_F11, false);
    window->pollEvents(in);
    EXPECT_NE(window->isFullscreen(), before);
    // Toggling a second time also puts the window back in the mode it started in.
    pushKey(SDLK_RETURN, true, false, KMOD_LALT);
    window->pollEvents(in);
    EXPECT_EQ(window->isFullscreen(), before);
    // Return is still down from the Alt+Enter above; releasing it makes the next one a new press.
    pushKey(SDLK_RETURN, false);
    pushKey(SDLK_RETURN, true);  // Enter alone does not toggle
    window->pollEvents(in);
    EXPECT_EQ(window->isFullscreen(), before);
    EXPECT_TRUE(in.wasPressed(engine::Key::Enter));
}

}  // namespace

namespace {

// Coordinates are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

TEST_F(GlTest, TheFirstFingerIsThePointerUntilItLifts) {
    engine::InputState in;
    window->pollEvents(in);
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    window->pollEvents(in);
    EXPECT_TRUE(in.pointer.wentDown);
    EXPECT_TRUE(in.pointer.isTouch);
    EXPECT_EQ(in.pointer.position, glm::vec2(kWidth * 0.5f, kHeight * 0.5f)) << "normalised touch in framebuffer pixels";

    // Finger 8 goes through a whole touch while 7 is down, and none of it may move or end the
    // pointer.
    pushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
    pushFinger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    pushFinger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    window->pollEvents(in);
    EXPECT_FALSE(in.pointer.wentDown);
    EXPECT_FALSE(in.pointer.released) << "a second finger neither presses nor releases";
    EXPECT_TRUE(in.pointer.held);
    EXPECT_EQ(in.pointer.position, glm::vec2(kWidth * 0.5f, kHeight * 0.5f));

    // Motion and lift arrive in one poll, so the release must carry the new position, a quarter of
    // the way across.
    pushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    pushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    window->pollEvents(in);
    EXPECT_TRUE(in.pointer.released);
    EXPECT_FALSE(in.pointer.held);
    EXPECT_EQ(in.pointer.position, glm::vec2(kWidth * 0.25f, kHeight * 0.5f));

    pushFinger(SDL_FINGERDOWN, 8, 0.75f, 0.5f);  // after the lift, any finger can be the next pointer
    window->pollEvents(in);
    EXPECT_TRUE(in.pointer.wentDown);
}

}  // namespace
