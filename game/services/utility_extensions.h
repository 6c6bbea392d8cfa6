#pragma once
// Collection and object helpers of the utility library.
//
// Random picks draw from the engine's generators (gameplay stream unless a
// generator is passed), never from the clock or a GUID source, so a seeded
// run picks the same items every time.
#include <cstdint>
#include <algorithm>
#include <iterator>
#include <span>
#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "game/services/json_utility.h"

namespace Ostrel::Utils {

class Extensions {
public:
    Extensions() = delete;

    // A missing (null) sequence counts as empty.
    template <class Range> static bool IsNullOrEmpty(const Range* enumerable) {
        return !enumerable || std::begin(*enumerable) == std::end(*enumerable);
    }
    template <class Range> static bool IsNullOrEmpty(const Range& enumerable) { return IsNullOrEmpty(&enumerable); }

    template <class Range> static bool HasIndex(const Range* enumerable, long long index) {
        if (index < 0 || IsNullOrEmpty(enumerable)) return false;
        return index < static_cast<long long>(std::distance(std::begin(*enumerable), std::end(*enumerable)));
    }
    template <class Range> static bool HasIndex(const Range& enumerable, long long index) {
        return HasIndex(&enumerable, index);
    }

    // One element, uniformly; std::out_of_range on an empty sequence.
    template <class Range> static auto GetRandomItem(const Range& enumerable,
                                                     engine::Random& random = engine::gameplayRandom()) {
        std::vector items(std::begin(enumerable), std::end(enumerable));
        if (items.empty()) throw std::out_of_range("GetRandomItem: the sequence is empty");
        const std::int32_t i = random.range(0, static_cast<std::int32_t>(items.size()));
        return items[static_cast<std::size_t>(i)];
    }

    // Up to `count` elements in a random order (each element at most once;
    // a count above the length gives them all, a count below 1 none). Each
    // call draws a new order.
    template <class Range> static auto GetRandomItems(const Range& enumerable, long long count,
                                                      engine::Random& random = engine::gameplayRandom()) {
        std::vector items(std::begin(enumerable), std::end(enumerable));
        random.shuffle(std::span(items));
        const auto keep = static_cast<std::size_t>(std::clamp<long long>(count, 0, static_cast<long long>(items.size())));
        items.resize(keep);
        return items;
    }

    // `count` distinct positions drawn one by one without replacement (all of
    // them when the sequence is shorter); std::invalid_argument("Count must
    // be greater than 0") when count < 1. The draw comes from a generator of
    // its own, seeded from the gameplay stream.
    template <class Range> static auto GetUniqueRandomItems(const Range& enumerable, long long count) {
        if (count < 1) throw std::invalid_argument("Count must be greater than 0");
        std::vector pool(std::begin(enumerable), std::end(enumerable));
        engine::Random random = engine::makeObjectRandom();
        if (static_cast<long long>(pool.size()) < count) count = static_cast<long long>(pool.size());
        decltype(pool) picked;
        picked.reserve(static_cast<std::size_t>(count));
        for (long long i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(pool.size())));
            picked.push_back(pool[at]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
        }
        return picked;
    }

    // Sets the local scale so that the world scale becomes globalScale.
    static void SetGlobalScale(engine::Transform& transform, glm::vec3 globalScale) {
        transform.setLocalScale(glm::vec3(1.0f));
        const glm::vec3 world = transform.lossyScale();
        transform.setLocalScale(globalScale / world);
    }

    // A deep copy through the JSON writer and reader: what survives is what
    // T's to_json / from_json carry.
    template <class T> static T Clone(const T& source) { return JsonUtility::FromJson<T>(JsonUtility::ToJson(source)); }

    template <class T> static T& AddOrGetComponent(engine::GameObject& source) {
        if (T* existing = source.getComponent<T>()) return *existing;
        return source.addComponent<T>();
    }
};

class Utils {
public:
    Utils() = delete;
    // Each component uniform between the same components of a and b (both
    // ends included, either order).
    static glm::vec3 GetRandomVector3(glm::vec3 a, glm::vec3 b, engine::Random& random = engine::gameplayRandom()) {
        const float x = random.range(a.x, b.x);
        const float y = random.range(a.y, b.y);
        const float z = random.range(a.z, b.z);
        return {x, y, z};
    }
};

}  // namespace Ostrel::Utils
