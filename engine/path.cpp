/*
 * Builds a smooth curve through anchor points and answers queries by distance travelled along it.
 * rebuild samples the curve into vertices_, with a tangent and a running length for each vertex,
 * and the three arrays must keep matching sizes. A query maps its distance into the path's range
 * with resolve, finds the segment with locate and blends between that segment's two vertices.
 * Edits go through setAnchors, which rebuilds first and then calls the listeners, so they see the
 * new shape.
 */
#include "engine/path.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr glm::vec3 kUpAxis{0.0f, 1.0f, 0.0f};

// Centripetal Catmull-Rom: passes through p1 and p2 without cusps or loops
// even when neighbouring points are unevenly spaced.
glm::vec3 catmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
    auto knot = [](float t, const glm::vec3& a, const glm::vec3& b) {
        // The knot step is the square root of the distance: points 4 apart are 2 apart in t. The
        // small minimum keeps the divisions below from dividing by zero when two points coincide.
        float d = std::sqrt(glm::length(b - a));
        return t + std::max(d, 1e-4f);
    };
    const float t0 = 0.0f;
    const float t1 = knot(t0, p0, p1);
    const float t2 = knot(t1, p1, p2);
    const float t3 = knot(t2, p2, p3);
    const float t = t1 + (t2 - t1) * u;
    // Repeated linear blends, three then two then one. At u = 0 the result is p1 and at u = 1 it
    // is p2; p0 and p3 only shape the bend.
    const glm::vec3 a1 = ((t1 - t) * p0 + (t - t0) * p1) / (t1 - t0);
    const glm::vec3 a2 = ((t2 - t) * p1 + (t - t1) * p2) / (t2 - t1);
    const glm::vec3 a3 = ((t3 - t) * p2 + (t - t2) * p3) / (t3 - t2);
    const glm::vec3 b1 = ((t2 - t) * a1 + (t - t0) * a2) / (t2 - t0);
    const glm::vec3 b2 = ((t3 - t) * a2 + (t - t1) * a3) / (t3 - t1);
    return ((t2 - t) * b1 + (t - t1) * b2) / (t2 - t1);
}

// Vectors too short to have a reliable direction give the fallback instead of a division by almost
// zero.
glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    const float len = glm::length(v);
    return len > 1e-6f ? v / len : fallback;
}

}  // namespace

void Path::setAnchors(std::vector<glm::vec3> anchors, bool closed) {
    rebuild(std::move(anchors), closed);
    notifyEdited();
}

// Does not call the listeners; setAnchors does that. anchors_ keeps the list as given, and the
// repeats are dropped only from the working copy.
void Path::rebuild(std::vector<glm::vec3> anchors, bool closed) {
    anchors_ = std::move(anchors);
    closed_ = closed;
    vertices_.clear();
    tangents_.clear();
    cumulative_.clear();

    // Repeated neighbours make zero-length segments with no direction.
    std::vector<glm::vec3> pts;
    for (const auto& a : anchors_) {
        if (pts.empty() || glm::length(a - pts.back()) > 1e-6f) pts.push_back(a);
    }
    // A closed path whose last anchor repeats the first would otherwise get a zero-length closing
    // segment.
    if (closed_ && pts.size() > 1 && glm::length(pts.front() - pts.back()) <= 1e-6f) pts.pop_back();
    if (pts.empty()) return;
    // A lone point has no heading, so it gets +Z, the same direction that directionAtDistance
    // returns for it.
    if (pts.size() == 1) {
        vertices_ = {pts[0]};
        tangents_ = {glm::vec3{0.0f, 0.0f, 1.0f}};
        cumulative_ = {0.0f};
        return;
    }
    // Two points cannot enclose anything, so a closed path with two distinct anchors is built as
    // an open one.
    const bool loop = closed_ && pts.size() > 2;
    const std::size_t n = pts.size();
    auto at = [&](std::ptrdiff_t i) -> glm::vec3 {
        // Wraps in both directions: with 4 points, -1 gives point 3 and 5 gives point 1. The added
        // n is there because % keeps the sign of a negative index.
        if (loop) return pts[static_cast<std::size_t>((i % static_cast<std::ptrdiff_t>(n) + n) % n)];
        // Open ends: mirror the neighbour so the curve leaves straight.
        if (i < 0) return 2.0f * pts[0] - pts[1];
        if (i >= static_cast<std::ptrdiff_t>(n)) return 2.0f * pts[n - 1] - pts[n - 2];
        return pts[static_cast<std::size_t>(i)];
    };
    const std::size_t segments = loop ? n : n - 1;
    vertices_.push_back(pts[0]);
    for (std::size_t s = 0; s < segments; ++s) {
        const auto i = static_cast<std::ptrdiff_t>(s);
        const glm::vec3 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Steps follow the straight distance between anchors: 2.5 spacings give 3 steps, and a
        // very short segment still gets 1.
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(p2 - p1) / kSampleSpacing)));
        for (int k = 1; k <= steps; ++k) {
            // The last sample is the anchor itself, not a computed value, so rounding cannot make
            // the curve miss it. A loop therefore ends exactly on its first vertex.
            vertices_.push_back(k == steps ? p2 : catmullRom(p0, p1, p2, p3, static_cast<float>(k) / steps));
        }
    }
    cumulative_.assign(vertices_.size(), 0.0f);
    for (std::size_t i = 1; i < vertices_.size(); ++i) {
        cumulative_[i] = cumulative_[i - 1] + glm::length(vertices_[i] - vertices_[i - 1]);
    }
    // Vertex tangents: the mean of the two neighbouring segment directions,
    // so rotations turn smoothly between samples.
    const std::size_t v = vertices_.size();
    std::vector<glm::vec3> segDir(v - 1);
    for (std::size_t i = 0; i + 1 < v; ++i) {
        segDir[i] = safeNormalize(vertices_[i + 1] - vertices_[i], glm::vec3{0, 0, 1});
    }
    tangents_.resize(v);
    for (std::size_t i = 0; i < v; ++i) {
        // On a loop the first and last vertices both average the last and first segment
        // directions, so the heading does not jump at the seam. Open ends use their one segment
        // twice.
        glm::vec3 before = i > 0 ? segDir[i - 1] : (loop ? segDir.back() : segDir.front());
        glm::vec3 after = i + 1 < v ? segDir[i] : (loop ? segDir.front() : segDir.back());
        // If the two directions cancel out, as in a sharp reversal, the outgoing one is used.
        tangents_[i] = safeNormalize(before + after, after);
    }
}

// Maps a distance into the range 0 to the length; the flag says the path is being travelled
// backwards. A path without length, or a distance that is not finite, gives the start.
std::pair<float, bool> Path::resolve(float distance, EndOfPathInstruction rule) const {
    const float len = length();
    if (len <= 0.0f || !std::isfinite(distance)) return {0.0f, false};
    switch (rule) {
        case EndOfPathInstruction::Stop:
            return {std::clamp(distance, 0.0f, len), false};
        case EndOfPathInstruction::Reverse: {
            // One round trip is twice the length. With length 10, 13 gives 7 going backwards, and
            // -3 becomes 17 and gives 3 going backwards.
            float t = std::fmod(distance, 2.0f * len);
            if (t < 0.0f) t += 2.0f * len;
            if (t > len) return {2.0f * len - t, true};
            return {t, false};
        }
        case EndOfPathInstruction::Loop:
        default: {
            float t = std::fmod(distance, len);
            // fmod keeps the sign of the distance, so negatives are moved up: with length 10, -3
            // gives 7. A distance of exactly 10 gives 0, the start.
            if (t < 0.0f) t += len;
            return {t, false};
        }
    }
}

// Needs at least two vertices, which the callers check, since the size minus 2 would wrap around
// below that.
std::pair<std::size_t, float> Path::locate(float d) const {
    // The segment [i, i+1] with cumulative_[i] <= d <= cumulative_[i+1].
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    std::size_t i = it == cumulative_.begin() ? 0 : static_cast<std::size_t>(it - cumulative_.begin()) - 1;
    // At the full length the search runs off the end and the index is pulled back to the last
    // segment, with a fraction of 1. For lengths 0, 2, 5, a distance of 3 gives segment 1 and a
    // fraction of 1/3.
    i = std::min(i, vertices_.size() - 2);
    const float seg = cumulative_[i + 1] - cumulative_[i];
    const float f = seg > 0.0f ? std::clamp((d - cumulative_[i]) / seg, 0.0f, 1.0f) : 0.0f;
    return {i, f};
}

glm::vec3 Path::pointAtDistance(float distance, EndOfPathInstruction rule) const {
    if (vertices_.empty()) return glm::vec3{0.0f};
    if (vertices_.size() == 1) return vertices_[0];
    auto [i, f] = locate(resolve(distance, rule).first);
    return glm::mix(vertices_[i], vertices_[i + 1], f);
}

glm::vec3 Path::directionAtDistance(float distance, EndOfPathInstruction rule) const {
    if (vertices_.size() < 2) return glm::vec3{0.0f, 0.0f, 1.0f};
    auto [d, backwards] = resolve(distance, rule);
    auto [i, f] = locate(d);
    // Tangents are blended, not taken per segment, so the heading turns gradually. Blending
    // shortens the vector, hence the new normalization.
    glm::vec3 dir = safeNormalize(glm::mix(tangents_[i], tangents_[i + 1], f), tangents_[i]);
    return backwards ? -dir : dir;
}

glm::quat Path::rotationAtDistance(float distance, EndOfPathInstruction rule) const {
    const glm::vec3 forward = directionAtDistance(distance, rule);
    // A vertical stretch has no horizontal heading; take up from +Z then.
    const glm::vec3 up = std::abs(glm::dot(forward, kUpAxis)) > 0.9999f ? glm::vec3{0.0f, 0.0f, 1.0f} : kUpAxis;
    return glm::quatLookAtLH(forward, up);
}

glm::vec3 Path::pointAtFraction(float fraction) const {
    // Stop is needed here: Loop would wrap a fraction of 1 back to the start.
    return pointAtDistance(std::clamp(fraction, 0.0f, 1.0f) * length(), EndOfPathInstruction::Stop);
}

// Projects the point onto each straight segment between samples and keeps the nearest, so the cost
// grows with the number of vertices. The strict comparison keeps the earlier of two equal
// distances; at a loop's seam that is 0, not the full length.
float Path::closestDistanceAlongPath(const glm::vec3& point) const {
    if (vertices_.size() < 2) return 0.0f;
    float best = 0.0f;
    float bestSq = INFINITY;
    for (std::size_t i = 0; i + 1 < vertices_.size(); ++i) {
        const glm::vec3 a = vertices_[i];
        const glm::vec3 ab = vertices_[i + 1] - a;
        const float abSq = glm::dot(ab, ab);
        const float t = abSq > 0.0f ? std::clamp(glm::dot(point - a, ab) / abSq, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 q = a + ab * t;
        const float dSq = glm::dot(point - q, point - q);
        if (dSq < bestSq) {
            bestSq = dSq;
            best = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
        }
    }
    return best;
}

glm::vec3 Path::closestPointOnPath(const glm::vec3& point) const {
    return pointAtDistance(closestDistanceAlongPath(point), EndOfPathInstruction::Stop);
}

// Ids come from a counter that only goes up here, so removing a listener does not free its id for
// the next one. The id is what removeEditedListener needs.
Path::ListenerId Path::addEditedListener(std::function<void()> listener) {
    const ListenerId id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Path::removeEditedListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Path::notifyEdited() {
    // A copy: a listener may add or remove listeners while being called.
    const auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) {
        // Checks the live list again, so a listener removed by an earlier one in this round is not
        // called. One added during the round is not in the snapshot and waits for the next edit.
        const bool stillListening = std::any_of(listeners_.begin(), listeners_.end(),
                                                [id = id](const auto& e) { return e.first == id; });
        if (stillListening && listener) listener();
    }
}

}  // namespace engine
