#pragma once
// Finding what to tap on the screen: a button by its label or its object's
// name, under a popup or anywhere shown, and the point of the tap in the
// 1080x1920 reference that `--input` taps are written in. A button counts
// only when it is shown, interactable, and is what a tap at its centre
// would actually hit (nothing drawn over it).
#include <functional>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

namespace engine {
class Button;
class Engine;
class GameObject;
}  // namespace engine

namespace autoplay {

// The window pixel a tap at the reference point lands on, and back.
glm::vec2 referenceToScreen(glm::vec2 reference, glm::vec2 screenSize);
glm::vec2 screenToReference(glm::vec2 pixel, glm::vec2 screenSize);

struct TapTarget {
    glm::vec2 reference{0.0f};  // where to tap, in the reference
};

// The label a person reads on a button: its own or its children's text.
std::string_view buttonLabel(const engine::Button& button);

using ButtonTest = std::function<bool(const engine::Button&)>;

// The first tappable button under `root` (or under every shown canvas when
// `root` is null) that passes `test`.
std::optional<TapTarget> findTap(engine::Engine& engine, const engine::GameObject* root, const ButtonTest& test);

// Common tests: the label (case-insensitive) or the object's name.
ButtonTest labelled(std::string_view label);
ButtonTest named(std::string_view objectName);

// A tap on `object`'s own rectangle (a card, a message to tap through),
// when it is shown and a tap at its centre reaches it or a child.
std::optional<TapTarget> tapOnObject(engine::Engine& engine, const engine::GameObject& object);

}  // namespace autoplay
