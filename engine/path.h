#pragma once
// A path through authored points, smoothed into a curve: the guide paths
// that enemy units walk and the payload's track. Queries are by distance
// along the curve; an end-of-path rule says what a distance past either end
// means. Editing the points raises the edited notice so that followers can
// find their place on the new curve.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class EndOfPathInstruction : std::int32_t {
    Loop = 0,     // past the end starts again at the start
    Reverse = 1,  // past the end comes back (ping-pong)
    Stop = 2,     // stays at the end (and at the start for negative distances)
};

class Path {
public:
    using ListenerId = std::uint64_t;

    Path() = default;
    // `anchors`: the authored points, which the curve passes through.
    // A closed path also runs from the last point back to the first.
    explicit Path(std::vector<glm::vec3> anchors, bool closed = false) { rebuild(std::move(anchors), closed); }

    // A copy is the same curve with nobody listening: the original's
    // followers must not hear about edits of a copy (instantiate copies).
    Path(const Path& other) { copyGeometry(other); }
    Path& operator=(const Path& other) {
        if (this != &other) copyGeometry(other);
        return *this;
    }
    Path(Path&&) = default;
    Path& operator=(Path&&) = default;

    // Replaces the points and raises the edited notice.
    void setAnchors(std::vector<glm::vec3> anchors, bool closed = false);
    const std::vector<glm::vec3>& anchors() const { return anchors_; }
    bool isClosed() const { return closed_; }

    // Total curve length (0 for fewer than two distinct points).
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

    glm::vec3 pointAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Unit direction of travel at that distance: on the way back of a
    // Reverse path it points backwards along the curve, as a walker faces.
    glm::vec3 directionAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Rotation whose forward (+Z) is the direction of travel, up near +Y.
    glm::quat rotationAtDistance(float distance, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    // Point at a fraction 0..1 of the length (clamped).
    glm::vec3 pointAtFraction(float fraction) const;

    // Distance along the curve of the curve point nearest to `point`; the
    // earliest one wins a tie.
    float closestDistanceAlongPath(const glm::vec3& point) const;
    glm::vec3 closestPointOnPath(const glm::vec3& point) const;

    // The curve as a polyline (for drawing the guide line).
    const std::vector<glm::vec3>& vertices() const { return vertices_; }

    // Edited notice. A listener added while the notice runs is first called
    // by the next one; one removed while it runs is not called after its
    // removal (a listener may remove itself or others).
    ListenerId addEditedListener(std::function<void()> listener);
    void removeEditedListener(ListenerId id);
    void clearEditedListeners() { listeners_.clear(); }
    // Raised by setAnchors; callable directly after in-place authoring.
    void notifyEdited();

    // Curve sample spacing (world units); smaller is smoother and costlier.
    static constexpr float kSampleSpacing = 0.1f;

private:
    void copyGeometry(const Path& other) {
        anchors_ = other.anchors_;
        closed_ = other.closed_;
        vertices_ = other.vertices_;
        tangents_ = other.tangents_;
        cumulative_ = other.cumulative_;
    }
    void rebuild(std::vector<glm::vec3> anchors, bool closed);
    // Distance on the curve (0..length) for a query distance under a rule,
    // and whether travel there runs backwards.
    std::pair<float, bool> resolve(float distance, EndOfPathInstruction rule) const;
    std::pair<std::size_t, float> locate(float curveDistance) const;  // segment index and fraction

    std::vector<glm::vec3> anchors_;
    bool closed_ = false;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> tangents_;   // per vertex, unit
    std::vector<float> cumulative_;     // distance at each vertex
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextListener_ = 1;
};

}  // namespace engine
