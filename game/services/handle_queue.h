#pragma once
// First in, first out over one vector: a pool's stored copies go out from
// the front and come back at the end hundreds of times a second, and a
// std::deque used so frees and allocates a block every few dozen turns. Here
// the front is an index; the vector is compacted in place once half of it
// has been taken, so a queue that has reached its working size never
// allocates.
#include <cstddef>
#include <vector>

#include "engine/handle.h"

class HandleQueue {
public:
    bool empty() const { return head_ == items_.size(); }
    std::size_t size() const { return items_.size() - head_; }
    const engine::ObjectHandle& front() const { return items_[head_]; }
    void pop_front() {
        ++head_;
        if (head_ == items_.size()) {
            items_.clear();
            head_ = 0;
        } else if (head_ >= kCompactAfter && head_ * 2 >= items_.size()) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
    }
    void push_back(const engine::ObjectHandle& h) { items_.push_back(h); }

private:
    static constexpr std::size_t kCompactAfter = 32;
    std::vector<engine::ObjectHandle> items_;
    std::size_t head_ = 0;
};
