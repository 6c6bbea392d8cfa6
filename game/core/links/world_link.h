#pragma once
// What the world offers the parts beside it: the hero it spawned (the follow
// camera looks for it on its first frame). The world controller provides it.
namespace engine {
class GameObject;
}

class WorldLink {
public:
    virtual ~WorldLink() = default;
    // The live hero, or nullptr before it is spawned.
    virtual engine::GameObject* GetPlayer() const = 0;
};
