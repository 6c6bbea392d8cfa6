/*
 * Runs a small playable scene and turns its components into one render frame. StickControl feeds
 * pointer and movement input to the joystick, HeroWalker turns the stick's axes into ground
 * movement through FollowCamera's view, and CoinField compares the hero's position with its coins,
 * whose count TitleHud shows. For drawing, gatherRenderFrame clears the frame and lets each
 * enabled contributor add its part. The sounds are one shared set, which has to be filled through
 * setTestSceneSounds before AmbientMusic is enabled, or the music does not start.
 */
#include "game/core/test_scene_components.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/engine.h"
#include "engine/front_end.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/statics.h"
#include "engine/transform.h"
#include "game/core/scene_colors.h"

namespace {

constexpr float kTau = 6.2831853f;

// HUD pixels per design pixel: the layout is drawn for a short side of 720
// pixels (landscape or portrait) and grows with the window, times the
// player's UI scale.
float hudScale(const FrameTarget& target) {
    // A 1280 by 720 window gives 1.0. A short side of 360 would give 0.5 and is raised to 0.6; the
    // player's UI scale is applied after that floor, so it can still go lower.
    return std::max(0.6f, std::min(target.size.x, target.size.y) / 720.0f) * target.uiScale;
}

// Converts between the canvas and pointer space, where y runs down, and the joystick's space,
// where y runs up. It is its own inverse: with height 720, 550 becomes 170 and 170 becomes 550.
glm::vec2 flipY(glm::vec2 p, float height) { return {p.x, height - p.y}; }

TestSceneSounds& sounds() {
    static TestSceneSounds held;
    // A static as well, so the reset is registered once, on the first call. The reset empties the
    // set and with it drops the clip references held here.
    static const engine::StaticResetToken token = engine::registerStaticReset([] { held = TestSceneSounds{}; });
    (void)token;
    return held;
}

engine::CanvasText label(engine::Rect rect, std::string text, float size, glm::vec4 color, engine::HorizontalAlign align,
                         bool bold) {
    engine::CanvasText t;
    t.rect = rect;
    t.text = std::move(text);
    t.size = size;
    t.color = color;
    t.align = align;
    t.verticalAlign = engine::VerticalAlign::Middle;
    t.bold = bold;
    t.wrap = false;
    t.shadowColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.55f);
    return t;
}

// Ground direction of unit length. A vector with almost no horizontal part gives zero, since
// dividing by its length would produce NaN or a meaningless direction.
glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : glm::vec3(0.0f);
}

}  // namespace

void gatherRenderFrame(const engine::Engine& engine, engine::RenderFrame& frame, const FrameTarget& target) {
    // Contributors mostly append, so last frame's meshes and lines would pile up without this. The
    // scale and viewport are set after the clear and before the first contributor runs.
    frame.clear();
    frame.uiScale = target.uiScale;
    frame.camera.viewportSize = target.size;
    std::vector<FrameContributor*> contributors;
    engine.findAllActive<FrameContributor>(contributors);
    for (const FrameContributor* c : contributors) {
        // FrameContributor is a separate interface, so the enabled flag is reached by a cast. A
        // contributor that is not a Component has no such flag and is drawn.
        if (const auto* component = dynamic_cast<const engine::Component*>(c); component && !component->enabled()) continue;
        c->contribute(frame, target);
    }
}

void setTestSceneSounds(TestSceneSounds s) { sounds() = std::move(s); }
const TestSceneSounds& testSceneSounds() { return sounds(); }

void ShapeRenderer::contribute(engine::RenderFrame& frame, const FrameTarget&) const {
    // The local offset stands on the right of the product, so it is applied first and then moves,
    // turns and scales with the object.
    frame.addMesh(shape, transform().localToWorldMatrix() * engine::makeTransform(offset, eulerDegrees, scale), material);
}

void SunLight::contribute(engine::RenderFrame& frame, const FrameTarget&) const {
    // These are assigned, not appended: with several active suns, the one that contributes last
    // sets the light, ground and sky.
    frame.light = light;
    frame.ground = ground;
    frame.clearColor = skyColor;
}

void FollowCamera::start() {
    // Starts on the target, so the view does not glide in from the initial focus point.
    if (const engine::GameObject* t = target.get()) focus_ = t->transform().position();
}

void FollowCamera::lateUpdate() {
    const engine::GameObject* t = target.get();
    if (!t) return;
    // Exponential easing keeps the catch-up the same at different frame rates: two steps of half
    // the time leave the same remaining distance as one whole step. With a rate of 5 and 0.1 s, k
    // is about 0.39.
    const float k = 1.0f - std::exp(-catchUpRate * engine::time().deltaTime());
    focus_ += (t->transform().position() - focus_) * k;
}

// The viewport is a parameter, so HeroWalker can ask for a view of a fixed size while contribute
// uses the real one.
engine::Camera FollowCamera::view(glm::vec2 viewport) const {
    // On a portrait screen the field of view widens, so the view is never
    // narrower than it is tall (a phone held upright still sees the field).
    float fov = fieldOfView;
    const float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
    // Widens the vertical angle until the horizontal one equals fieldOfView. For 40 degrees and an
    // aspect of 0.5: tan(20) is 0.364, divided by 0.5 is 0.728, which gives about 72 degrees.
    if (aspect < 1.0f) fov = glm::degrees(2.0f * std::atan(std::tan(glm::radians(fieldOfView) * 0.5f) / aspect));
    return engine::makeThreeQuarterCamera(focus_, height, 0.0f, zOffset, viewport, fov);
}

void FollowCamera::contribute(engine::RenderFrame& frame, const FrameTarget& t) const { frame.camera = view(t.size); }

void WorldBadge::contribute(engine::RenderFrame& frame, const FrameTarget&) const {
    engine::WorldUiItem placed = item;
    // Changes a copy, so `item` keeps its own settings and the badge follows the object each
    // frame.
    placed.worldPosition = transform().position() + offset;
    frame.worldUi.push_back(std::move(placed));
}

engine::Joystick::Settings StickControl::settingsFor(glm::vec2 screen, float uiScale) {
    // The same scale that contribute uses for drawing, so the area that reacts to touch matches
    // the stick on screen.
    const float s = hudScale({screen, uiScale});
    engine::Joystick::Settings settings;
    settings.areaMin = {0.0f, 0.0f};
    // The left half and the lower 60 percent of the screen, as y runs up here. At 1280 by 720 that
    // is 640 by 432, with the stick resting at (170, 170).
    settings.areaMax = {screen.x * 0.5f, screen.y * 0.6f};
    settings.restCentre = {170.0f * s, 170.0f * s};
    settings.radius = 70.0f * s;
    settings.deadZone = 0.08f;
    settings.floating = true;
    return settings;
}

void StickControl::update() {
    engine::JoystickComponent* js = stick();
    if (!js) return;
    const engine::InputState& in = engine::frameInput();
    // Without a drawable size yet, a 1280 by 720 layout stands in, so the stick never gets an
    // empty area.
    const glm::vec2 screen = in.drawableSize.x > 0 ? glm::vec2(in.drawableSize) : glm::vec2(1280.0f, 720.0f);
    const float ui = in.uiScale > 0.0f ? in.uiScale : 1.0f;
    if (screen != screen_ || ui != uiScale_) {
        // A new layout drops a drag in progress: its start point is no longer on the stick.
        js->stick = engine::Joystick(settingsFor(screen, ui));
        screen_ = screen;
        uiScale_ = ui;
    }
    const glm::vec2 at = flipY(in.pointer.position, screen.y);
    // Press, drag, release, in this order, so a tap that begins and ends within one frame still
    // reaches the stick as a full gesture. The release frame also passes its last position before
    // letting go.
    if (in.pointer.wentDown) js->stick.pointerDown(0, at);
    if (in.pointer.held || in.pointer.released) js->stick.pointerDrag(0, at);
    if (in.pointer.released) js->stick.pointerUp(0);
    js->stick.setDirectInput(in.movementAxes());
}

void StickControl::contribute(engine::RenderFrame& frame, const FrameTarget& target) const {
    const engine::JoystickComponent* js = stick();
    if (!js || !js->stick.isShown()) return;
    const float s = hudScale(target);
    const float r = js->stick.settings().radius;
    const glm::vec2 base = flipY(js->stick.baseCentre(), target.size.y);
    const glm::vec2 knob = flipY(js->stick.handlePosition(), target.size.y);
    // Counts nonzero axes too, so the ring also lights up when the stick is moved without a drag.
    const bool active = js->stick.isDragging() || glm::length(js->stick.axes()) > 0.0f;
    engine::CanvasList& c = frame.canvas;
    // The radius comes from the settings and is scaled already, so only the margin is multiplied
    // by s. At scale 1 the plate reaches 70 + 34 = 104 pixels from its centre.
    const float outer = r + 34.0f * s;
    c.image({{base - glm::vec2(outer), glm::vec2(outer * 2.0f)}, engine::Icon::Circle, glm::vec4(0.08f, 0.1f, 0.14f, 0.38f)});
    c.image({{base - glm::vec2(outer), glm::vec2(outer * 2.0f)}, engine::Icon::Ring,
             active ? glm::vec4(glm::vec3(colors::kSkyBlue), 0.9f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.55f)});
    // Arrow marks: the four ways the stick goes, shown by shape, not colour.
    const float arrow = 18.0f * s;
    // Canvas y runs down, so the order is right, down, left, up. The rotation below is the index
    // times 90 degrees, so the order of this table and that angle must change together.
    const glm::vec2 offsets[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 at = base + offsets[i] * (outer - arrow * 0.9f);
        c.image({{at - glm::vec2(arrow * 0.5f), glm::vec2(arrow)}, engine::Icon::Chevron, glm::vec4(1.0f, 1.0f, 1.0f, 0.6f), 0.0f,
                 90.0f * static_cast<float>(i)});
    }
    const float knobSize = 66.0f * s;
    // The shadow goes in before the knob, moved 3 design pixels right and down, so that the knob
    // covers all but its edge.
    c.image({{knob - glm::vec2(knobSize * 0.5f) + glm::vec2(3.0f * s), glm::vec2(knobSize)}, engine::Icon::Circle,
             glm::vec4(0.0f, 0.0f, 0.0f, 0.3f)});
    c.image({{knob - glm::vec2(knobSize * 0.5f), glm::vec2(knobSize)}, engine::Icon::Circle, glm::vec4(0.97f, 0.97f, 1.0f, 0.92f)});
    c.image({{knob - glm::vec2(knobSize * 0.3f), glm::vec2(knobSize * 0.6f)}, engine::Icon::Ring,
             glm::vec4(glm::vec3(colors::kFriendly), 0.85f)});
}

void HeroWalker::update() {
    const engine::JoystickComponent* js = stick.get();
    const glm::vec2 axes = js ? js->stick.axes() : glm::vec2(0.0f);
    // World axes serve as the fallback when there is no camera or when one of the three screen
    // points does not meet the ground.
    glm::vec3 right(1.0f, 0.0f, 0.0f), ahead(0.0f, 0.0f, 1.0f);
    if (const FollowCamera* cam = camera.get()) {
        // Screen right and screen up, laid on the ground: what the player means by the stick.
        const engine::Camera view = cam->view({1280.0f, 720.0f});
        // Only directions are taken from these points, so a fixed view size will do. They are the
        // screen centre, 100 pixels to its right and 100 pixels above it; screen y runs down,
        // hence 260.
        const auto centre = view.screenToPlane({640.0f, 360.0f});
        const auto east = view.screenToPlane({740.0f, 360.0f});
        const auto north = view.screenToPlane({640.0f, 260.0f});
        if (centre && east && north) {
            right = flat(*east - *centre);
            ahead = flat(*north - *centre);
        }
    }
    const glm::vec3 move = right * axes.x + ahead * axes.y;
    // Limits the length to 1, so a diagonal input of (1, 1), with length 1.41, is no faster than a
    // straight one. A smaller tilt still gives a slower walk.
    const float amount = std::min(1.0f, glm::length(move));
    walking_ = amount > 0.05f;
    const float dt = engine::time().deltaTime();
    engine::Transform& t = transform();
    if (walking_) {
        // Dividing by the length is fine here, because walking_ means it is above 0.05.
        glm::vec3 next = t.position() + move / glm::length(move) * amount * speed * dt;
        const float fromCentre = glm::length(glm::vec2(next.x, next.z));
        if (fromCentre > arenaRadius) {
            // Pulls the hero straight back onto the rim around the world origin, so walking
            // against it slides along the edge. With a radius of 20, (24, 18) is 30 away and
            // becomes (16, 12).
            next.x *= arenaRadius / fromCentre;
            next.z *= arenaRadius / fromCentre;
        }
        t.setPosition(next);
        t.setForward(move);
        stride_ += dt * 11.0f * amount;
    } else {
        // Standing still puts the body back at height 0, and the next walk starts its bob from the
        // ground.
        stride_ = 0.0f;
    }
    if (engine::GameObject* b = body.get()) {
        // The absolute sine makes one hop per half wave, up to 0.16 high. At full tilt the stride
        // grows by 11 per second, about 3.5 hops. Only the body moves, so the hero's own position
        // stays level.
        b->transform().setLocalPosition({0.0f, std::abs(std::sin(stride_)) * 0.16f, 0.0f});
    }
}

void CoinField::awake() {
    coins_.clear();
    for (int i = 0; i < count; ++i) coins_.push_back(randomSpot());
}

glm::vec3 CoinField::randomSpot() const {
    // Uses the shared gameplay generator, so each coin placed also changes the numbers Wanderer
    // draws later.
    engine::Random& rng = engine::gameplayRandom();
    const float angle = rng.range(0.0f, kTau);
    // Keeps coins at least 4 units from the field's centre, so `radius` needs to be larger than
    // that.
    const float distance = rng.range(4.0f, radius);
    return transform().position() + glm::vec3(std::cos(angle) * distance, 0.0f, std::sin(angle) * distance);
}

void CoinField::update() {
    const engine::GameObject* h = hero.get();
    if (!h) return;
    const glm::vec3 at = h->transform().position();
    for (glm::vec3& coin : coins_) {
        // Height is left out: the bobbing exists only in the drawing and must not affect the
        // pick-up.
        if (glm::length(glm::vec2(coin.x - at.x, coin.z - at.z)) > 1.3f) continue;
        ++collected_;
        // The coin is moved rather than erased, so the number of coins stays the same and the
        // loop's references stay valid.
        coin = randomSpot();
        // Created at the first pick-up that finds an audio output. Without one the coin still
        // counts, and the next pick-up tries again.
        if (!pickupSound_ && engine::audioOutput()) pickupSound_ = engine::audioOutput()->createSource();
        if (pickupSound_ && testSceneSounds().coin) pickupSound_->playOnce(testSceneSounds().coin, 0.8f);
        if (engine::Haptics* rumble = engine::haptics()) rumble->play(engine::HapticImpact::Light);
    }
}

void CoinField::contribute(engine::RenderFrame& frame, const FrameTarget&) const {
    const auto t = static_cast<float>(engine::time().time());
    const engine::Material gold = engine::makeEmissiveMaterial(colors::kCoin, glm::vec4(0.3f, 0.25f, 0.0f, 0.0f));
    for (std::size_t i = 0; i < coins_.size(); ++i) {
        // Shifts each coin's bob and turn by its index, so they do not move in step.
        const float phase = static_cast<float>(i) * 0.9f;
        const glm::vec3 at = coins_[i] + glm::vec3(0.0f, 0.75f + 0.15f * std::sin(t * 2.5f + phase), 0.0f);
        // The cylinder is flattened to 0.22 and tipped by 90 degrees to stand on its edge, and
        // turns 90 degrees per second.
        frame.addMesh(engine::Shape::Cylinder, engine::makeTransform(at, {90.0f, t * 90.0f + phase * 40.0f, 0.0f}, {1.0f, 0.22f, 1.0f}),
                      gold);
    }
}

// Starting at its own goal makes the first update pick a real one.
void Wanderer::start() { goal_ = transform().position(); }

void Wanderer::update() {
    engine::Transform& t = transform();
    glm::vec3 to = goal_ - t.position();
    to.y = 0.0f;
    const float distance = glm::length(to);
    if (distance < 0.3f) {
        engine::Random& rng = engine::gameplayRandom();
        // Goals lie around the world origin, not around the starting place. The frame that picks
        // one does not move.
        goal_ = glm::vec3(rng.range(-range, range), 0.0f, rng.range(-range, range));
        return;
    }
    // Capped at the remaining distance, so a long frame cannot overshoot the goal. The check above
    // keeps that distance at 0.3 or more, which also makes the division below valid.
    const float step = std::min(distance, speed * engine::time().deltaTime());
    t.setPosition(t.position() + to / distance * step);
    t.setForward(to);
}

void SparkFountain::contribute(engine::RenderFrame& frame, const FrameTarget&) const {
    const auto t = static_cast<float>(engine::time().time());
    const glm::vec3 base = transform().position();
    for (int i = 0; i < sparks; ++i) {
        const float k = static_cast<float>(i);
        // Each spark's age from 0 to 1 comes from the clock alone, so nothing is stored. A cycle
        // lasts 1 / 0.7, about 1.43 s, and the 0.618 step spreads the ages: at time 0, spark 2 has
        // 1.236, which wraps to 0.236.
        const float life = std::fmod(t * 0.7f + k * 0.618f, 1.0f);
        // A fixed scatter per spark, so they do not line up into a spiral.
        const float scatter = std::fmod(std::abs(std::sin(k * 12.9898f) * 43758.5453f), 1.0f);
        const float angle = scatter * kTau + t * 0.4f;
        const float spread = 0.2f + life * (0.5f + scatter);
        const glm::vec3 at = base + glm::vec3(std::cos(angle) * spread, 1.4f + life * 3.4f, std::sin(angle) * spread);
        // Shrinks from 0.38 to 0.06 and fades to nothing with age, so the jump back to the base is
        // not seen.
        frame.particles.push_back({at, 0.32f * (1.0f - life) + 0.06f, glm::vec4(glm::vec3(color), 1.0f - life), true});
    }
}

void RouteLine::contribute(engine::RenderFrame& frame, const FrameTarget&) const {
    // A line needs two points; a shorter route draws nothing.
    if (points.size() < 2) return;
    frame.lines.push_back({points, width, color, false});
}

void Spinner::update() {
    const float angle = glm::radians(degreesPerSecond * engine::time().deltaTime());
    transform().rotateWorld(glm::angleAxis(angle, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void AmbientMusic::onEnable() {
    if (!source_ && engine::audioOutput()) source_ = engine::audioOutput()->createSource();
    // Read at this moment only: a clip set later is not picked up until the component is enabled
    // again.
    const engine::ClipRef& clip = testSceneSounds().ambient;
    if (!source_ || !clip) return;
    source_->setClip(clip);
    source_->setLoop(true);
    source_->setVolume(volume);
    source_->play();
}

void AmbientMusic::onDisable() {
    // The source is kept, so enabling again reuses it and calls play on it anew.
    if (source_) source_->stop();
}

void TitleHud::contribute(engine::RenderFrame& frame, const FrameTarget& target) const {
    const float s = hudScale(target);
    const glm::vec2 size = target.size;
    engine::CanvasList& c = frame.canvas;
    using engine::HorizontalAlign;

    // The title plate, top left, with the friendly shield as its badge.
    const engine::Rect plate{{20.0f * s, 20.0f * s}, {350.0f * s, 72.0f * s}};
    c.panel({plate, colors::kPanel, 18.0f * s});
    c.image({{plate.position + glm::vec2(14.0f * s, 14.0f * s), glm::vec2(44.0f * s)}, engine::Icon::Shield, colors::kSkyBlue});
    // The text starts 70 design pixels in, past the badge, and is 80 narrower than the plate,
    // which leaves 10 free on the right.
    c.text(label({plate.position + glm::vec2(70.0f * s, 0.0f), {plate.size.x - 80.0f * s, plate.size.y}}, title, 34.0f * s,
                 colors::kText, HorizontalAlign::Left, true));

    // Coins picked up, top right.
    const engine::Rect pill{{size.x - 196.0f * s, 26.0f * s}, {176.0f * s, 58.0f * s}};
    c.panel({pill, colors::kPanel, 29.0f * s});
    c.image({{pill.position + glm::vec2(9.0f * s), glm::vec2(40.0f * s)}, engine::Icon::Coin, colors::kCoin});
    const CoinField* field = coins.get();
    // Shows 0 when no coin field is linked or it is gone.
    c.text(label({pill.position + glm::vec2(60.0f * s, 0.0f), {pill.size.x - 74.0f * s, pill.size.y}},
                 std::to_string(field ? field->collected() : 0), 30.0f * s, colors::kText, HorizontalAlign::Right, true));

    // The controls: bottom centre clear of the stick's corner on a wide
    // screen, under the title plate on a narrow one.
    if (!hint.empty()) {
        // At 1280 by 720 the scale is 1 and the screen counts as wide; at 720 by 1280 the scale is
        // also 1, but the width falls short of 1180.
        const bool wide = size.x >= 1180.0f * s;
        const float width = wide ? 760.0f * s : size.x - 40.0f * s;
        // The shift of 150 clears the stick: at 1280 by 720 the strip starts at 640 - 380 + 150 =
        // 410, while the resting stick's plate ends at 170 + 104 = 274.
        const engine::Rect strip = wide ? engine::Rect{{size.x * 0.5f - width * 0.5f + 150.0f * s, size.y - 62.0f * s}, {width, 40.0f * s}}
                                        : engine::Rect{{20.0f * s, 104.0f * s}, {width, 60.0f * s}};
        c.panel({strip, glm::vec4(glm::vec3(colors::kPanel), 0.6f), 20.0f * s});
        engine::CanvasText text = label({strip.position + glm::vec2(12.0f * s, 0.0f), strip.size - glm::vec2(24.0f * s, 0.0f)}, hint,
                                        17.0f * s, colors::kTextDim, HorizontalAlign::Center, false);
        text.wrap = !wide;  // two lines on a narrow screen
        c.text(text);
    }
}
