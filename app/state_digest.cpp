#include "app/state_digest.h"

#include <bit>
#include <string_view>

#include "engine/engine.h"
#include "engine/random.h"

namespace {

// FNV-1a, 64 bits: fixed by its definition, unlike std::hash.
struct Fnv {
    std::uint64_t value = 1469598103934665603ULL;
    void bytes(std::string_view s) {
        for (char c : s) {
            value ^= static_cast<unsigned char>(c);
            value *= 1099511628211ULL;
        }
    }
    void word(std::uint64_t w) {
        for (int i = 0; i < 8; ++i) {
            value ^= (w >> (8 * i)) & 0xFFu;
            value *= 1099511628211ULL;
        }
    }
    void real(float f) { word(std::bit_cast<std::uint32_t>(f)); }
    void vec(const glm::vec3& v) {
        real(v.x);
        real(v.y);
        real(v.z);
    }
};

void hashTree(Fnv& h, const engine::GameObject& o) {
    h.bytes(o.name());
    h.word(o.activeSelf() ? 1 : 0);
    h.vec(o.transform().localPosition());
    const glm::quat q = o.transform().localRotation();
    h.real(q.w);
    h.real(q.x);
    h.real(q.y);
    h.real(q.z);
    h.vec(o.transform().localScale());
    h.word(o.childCount());
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (const engine::GameObject* c = o.child(i)) hashTree(h, *c);
    }
}

}  // namespace

std::uint64_t stateDigest(const engine::Engine& engine) {
    Fnv h;
    h.word(static_cast<std::uint64_t>(engine.time().frameCount()));
    for (const engine::GameObject* root : engine.rootObjects()) hashTree(h, *root);
    for (std::uint32_t s : engine::gameplayRandom().state()) h.word(s);
    return h.value;
}
