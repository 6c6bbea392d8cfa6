/*
 * Stores tweens in parallel arrays indexed by slot and carries them from creation to release.
 * adopt puts a new node in a slot and returns its handle; step then advances the slots listed in
 * active_. A finished or killed node is at first only marked, which empties its handles at once,
 * while its memory and slot wait for flush, run when the outermost Guard ends. Callbacks can
 * therefore create or kill tweens in the middle of a loop.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <utility>

namespace engine {

TweenManager::TweenManager(std::uint32_t engineSerial) : engineSerial_(engineSerial) {
    // Slot 0 stays unused so that a zeroed handle can never name a tween.
    nodes_.emplace_back();
    generations_.push_back(0);
    targets_.emplace_back();
}

TweenManager::~TweenManager() = default;

TweenHandle TweenManager::adopt(std::unique_ptr<TweenNode> node) {
    std::uint32_t slot = 0;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(nodes_.size());
        nodes_.emplace_back();
        generations_.push_back(0);
        targets_.emplace_back();
    }
    // Generation 0 means an empty handle, so a counter that wraps from 0xFFFFFFFF to 0 goes on to
    // 1.
    if (++generations_[slot] == 0) generations_[slot] = 1;
    node->slot = slot;
    targets_[slot] = node->target;
    countTarget(node->target, +1);
    nodes_[slot] = std::move(node);
    active_.push_back(slot);
    return TweenHandle{slot, generations_[slot], engineSerial_};
}

// The pointer holds only until the slot is released, so code that lives across frames keeps the
// handle and resolves it again.
TweenNode* TweenManager::node(TweenHandle handle) const {
    if (handle.isNone() || handle.engineSerial != engineSerial_ || handle.index >= nodes_.size()) return nullptr;
    if (generations_[handle.index] != handle.generation) return nullptr;
    TweenNode* n = nodes_[handle.index].get();
    return (n != nullptr && !n->killed) ? n : nullptr;
}

// A completed child stays reachable through its handle while its sequence lives, hence the second
// test. Scrubbing the sequence back can make this false again.
bool TweenManager::isDone(TweenHandle handle) const {
    const TweenNode* n = node(handle);
    return n == nullptr || n->completed();
}

void TweenManager::setTarget(TweenHandle handle, ObjectId target) {
    if (TweenNode* n = node(handle)) {
        // Node, targets_ and counts change together: setting n->target alone would leave
        // onObjectDestroyed looking for the old object.
        countTarget(targets_[n->slot], -1);
        n->target = target;
        targets_[n->slot] = target;
        countTarget(target, +1);
    }
}

namespace {
auto targetCountOf(auto& counts, ObjectId target) {
    return std::lower_bound(counts.begin(), counts.end(), target,
                            [](const std::pair<ObjectId, int>& e, ObjectId t) { return e.first < t; });
}
}  // namespace

// Keeps the list sorted and free of zero counts, so finding an entry is proof enough for
// hasTweensOn. Two tweens on one object give 2; releasing them gives 1, then 0, and the entry
// goes.
void TweenManager::countTarget(ObjectId target, int delta) {
    if (target.isNone()) return;
    auto it = targetCountOf(targetCounts_, target);
    if (it == targetCounts_.end() || it->first != target) {
        if (delta > 0) targetCounts_.insert(it, {target, delta});
    } else if ((it->second += delta) <= 0) {
        targetCounts_.erase(it);
    }
}

bool TweenManager::hasTweensOn(ObjectId target) const {
    auto it = targetCountOf(targetCounts_, target);
    return it != targetCounts_.end() && it->first == target;
}

TweenRef TweenManager::at(TweenHandle handle) { return TweenRef(*this, handle); }

TweenRef TweenManager::punch(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const PunchParams& params) {
    auto curve = [params](const glm::vec3& start, float t) { return start + punchOffset(params, t); };
    return TweenRef(*this, adopt(std::make_unique<CurveTween>(std::move(getter), std::move(setter), std::move(curve),
                                                              params.duration)));
}

TweenRef TweenManager::shake(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const ShakeParams& params) {
    // The points are computed once, at creation, so every evaluation of the curve reads the same
    // list.
    auto curve = [points = shakePoints(params)](const glm::vec3& start, float t) {
        return start + shakeOffset(points, t);
    };
    return TweenRef(*this, adopt(std::make_unique<CurveTween>(std::move(getter), std::move(setter), std::move(curve),
                                                              params.duration)));
}

TweenRef TweenManager::jump(Getter<glm::vec3> getter, Setter<glm::vec3> setter, const JumpParams& params) {
    auto curve = [params](const glm::vec3& start, float t) { return jumpPosition(start, params, t); };
    return TweenRef(*this, adopt(std::make_unique<CurveTween>(std::move(getter), std::move(setter), std::move(curve),
                                                              params.duration)));
}

SequenceRef TweenManager::sequence() { return SequenceRef(*this, adopt(std::make_unique<Sequence>())); }

TweenHandle TweenManager::createCallback(Callback<void()> action) {
    return adopt(std::make_unique<CallbackNode>(std::move(action)));
}

TweenRef TweenManager::delayedCall(float delay, Callback<void()> action) {
    TweenRef ref(*this, createCallback(std::move(action)));
    ref.setDelay(delay);
    return ref;
}

bool TweenManager::adoptIntoSequence(TweenHandle sequence, TweenHandle child, double at, bool setsJoinPoint) {
    auto* seq = dynamic_cast<Sequence*>(node(sequence));
    TweenNode* c = node(child);
    if (seq == nullptr || c == nullptr || c->parent != kNoParent) return false;
    // Its clock would be the sequence's: a time-scale tween would stall.
    if (c->realTimeOnly && !seq->unscaled) return false;
    // Passing the flag up makes the same check apply when this sequence is itself put into
    // another.
    if (c->realTimeOnly) seq->realTimeOnly = true;  // and it stays on real time
    // Climbs from the sequence to its outermost parent. Meeting the child on the way means the
    // move would close a ring of parents, which a walk like this could never leave.
    for (std::uint32_t s = seq->slot; s != kNoParent; s = nodes_[s]->parent) {
        if (s == c->slot) return false;
    }
    // Inside a timeline a child cannot be endless: it would never let the
    // sequence end. It plays once through instead.
    if (c->loops < 0) c->loops = 1;
    c->parent = seq->slot;
    activeDirty_ = true;
    // span() is read after an endless child is cut to one loop; before that it would report the
    // huge endless span.
    seq->place(c->slot, std::max(at, 0.0), c->span(), setsJoinPoint);
    return true;
}

void TweenManager::step(float scaledDelta, float unscaledDelta) {
    Guard guard(*this);
    // The count is fixed up front: callbacks can append to active_, and those newcomers wait for
    // the next frame. Indexing, unlike iterators, survives the reallocation this may cause.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = active_[i];
        TweenNode* n = nodes_[slot].get();
        if (n == nullptr || n->killed || n->parent != kNoParent) continue;
        n->advance(n->unscaled ? unscaledDelta : scaledDelta, nodes_);
        if (n->completed() && !n->killed) markKilled(slot);
    }
}

void TweenManager::markKilled(std::uint32_t slot) {
    TweenNode* n = nodes_[slot].get();
    if (n == nullptr || n->killed) return;
    n->killed = true;
    // Moving the generation on here, not at release, makes old handles read as empty from this
    // moment.
    if (++generations_[slot] == 0) generations_[slot] = 1;
    activeDirty_ = true;
    // A child's slot stays reserved until its sequence is freed: the sequence
    // still refers to it by index and must never find a stranger there.
    if (n->parent == kNoParent) toFree_.push_back(slot);
    if (auto* seq = dynamic_cast<Sequence*>(n)) {
        seq->forEachChild([this](std::uint32_t child) { markKilled(child); });
    }
}

void TweenManager::release(std::uint32_t slot) {
    if (auto* seq = dynamic_cast<Sequence*>(nodes_[slot].get())) {
        // Children go first, while the sequence that lists them still exists. This also frees
        // those that were killed earlier and kept their slots.
        seq->forEachChild([this](std::uint32_t child) { release(child); });
    }
    nodes_[slot].reset();
    countTarget(targets_[slot], -1);
    targets_[slot] = ObjectId{};
    freeSlots_.push_back(slot);
}

void TweenManager::killNode(std::uint32_t slot, bool complete) {
    TweenNode* n = nodes_[slot].get();
    if (n == nullptr || n->killed) return;
    // The caller must hold a Guard: on-complete may kill this very node, which has to exist still
    // when markKilled finds it killed and returns.
    if (complete) n->completeNow(nodes_);
    markKilled(slot);
}

template <class Pred> int TweenManager::killMatching(Pred&& pred, bool complete) {
    Guard guard(*this);
    int killed = 0;
    // Tweens that on-complete callbacks create during this loop lie beyond the count and survive,
    // even under killAll.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = active_[i];
        TweenNode* n = nodes_[slot].get();
        if (n == nullptr || n->killed || n->parent != kNoParent || !pred(*n)) continue;
        killNode(slot, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::kill(TweenHandle handle, bool complete) {
    TweenNode* n = node(handle);
    if (n == nullptr) return 0;
    Guard guard(*this);
    killNode(n->slot, complete);
    return 1;
}

int TweenManager::killById(std::string_view id, bool complete) {
    // Nodes without a string id never match, so an empty id kills nothing.
    return killMatching([id](const TweenNode& n) { return !n.stringId.empty() && n.stringId == id; }, complete);
}

int TweenManager::killById(ObjectId id, bool complete) {
    if (id.isNone()) return 0;
    return killMatching([id](const TweenNode& n) { return n.objectId == id; }, complete);
}

int TweenManager::killTarget(ObjectId target, bool complete) {
    if (target.isNone()) return 0;
    return killMatching([target](const TweenNode& n) { return n.target == target; }, complete);
}

int TweenManager::killAll(bool complete) {
    return killMatching([](const TweenNode&) { return true; }, complete);
}

void TweenManager::onObjectDestroyed(ObjectId object) {
    if (object.isNone() || !hasTweensOn(object)) return;
    Guard guard(*this);
    // Children too: their setters would write into the dead object.
    for (std::size_t slot = 1; slot < targets_.size(); ++slot) {
        if (targets_[slot] != object) continue;
        TweenNode* n = nodes_[slot].get();
        if (n != nullptr && !n->killed) markKilled(static_cast<std::uint32_t>(slot));
    }
}

int TweenManager::activeCount() const {
    int count = 0;
    for (std::uint32_t slot : active_) {
        const TweenNode* n = nodes_[slot].get();
        // Until the next flush active_ may still list killed nodes and nodes moved into a
        // sequence.
        if (n != nullptr && !n->killed && n->parent == kNoParent) ++count;
    }
    return count;
}

void TweenManager::flush() {
    if (!activeDirty_) return;
    activeDirty_ = false;
    // Stale entries must go before their slots are handed out again: adopt appends the slot once
    // more, and a leftover entry would step the new tween twice a frame. erase_if keeps the rest
    // in creation order.
    std::erase_if(active_, [this](std::uint32_t s) {
        const TweenNode* n = nodes_[s].get();
        return n == nullptr || n->killed || n->parent != kNoParent;
    });
    for (std::uint32_t slot : toFree_) release(slot);
    toFree_.clear();
}

}  // namespace engine
