#include "engine/static_reset.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
struct Entry {
    StaticResetToken token;
    std::function<void()> fn;
};
// Function-local so that statics constructed before main can register.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}
StaticResetToken nextToken = 1;
}  // namespace

StaticResetToken registerStaticReset(std::function<void()> fn) {
    StaticResetToken t = nextToken++;
    registry().push_back({t, std::move(fn)});
    return t;
}

void unregisterStaticReset(StaticResetToken token) {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it) {
        if (it->token == token) {
            r.erase(it);
            return;
        }
    }
}

void resetStatics() {
    // A reset function may register or unregister others; index over a copy
    // of the tokens so that neither invalidates the walk.
    std::vector<StaticResetToken> tokens;
    tokens.reserve(registry().size());
    for (const auto& e : registry()) tokens.push_back(e.token);
    for (StaticResetToken t : tokens) {
        for (auto& e : registry()) {
            if (e.token == t) {
                auto fn = e.fn;
                fn();
                break;
            }
        }
    }
}

}  // namespace engine
