#pragma once
// One MS-NRBF stream read in place: flat tables of objects, class layouts and
// values that point into the stream's bytes instead of copying them. Loading
// a save decodes straight from it; readStream turns it into an owned Graph.
// A view keeps its tables' memory between reads, so a reader that reuses one
// allocates nothing once it has seen a file of that size.
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/nrbf/nrbf_graph.h"
#include "engine/nrbf/nrbf_reader.h"

namespace engine::nrbf {

struct ViewType {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive only
    std::string_view className;                      // SystemClass and Class
    std::string_view library;                        // Class only
};

struct ViewMember {
    std::string_view name;
    ViewType type;
};

struct ViewClass {
    std::string_view name;
    std::string_view library;  // empty: the base library
    std::uint32_t firstMember = 0, memberCount = 0;
};

struct ViewObject {
    Object::Kind kind = Object::Kind::Class;
    bool valueType = false;
    std::uint32_t classIndex = 0;                  // Class
    std::uint32_t firstValue = 0, valueCount = 0;  // Class: one per member; Array: the elements
    std::string_view text;                         // String
    ViewType elementType;                          // Array
};

class StreamView {
public:
    std::uint32_t root = 0;

    std::span<const ViewObject> objects() const { return objects_; }
    const ViewObject& object(std::uint32_t index) const { return objects_[index]; }
    // The object a value refers to, or null for anything else.
    const ViewObject* get(const Value& v) const {
        return v.kind == Value::Kind::Object && v.object < objects_.size() ? &objects_[v.object] : nullptr;
    }
    const ViewClass& classOf(const ViewObject& o) const { return classes_[o.classIndex]; }
    std::size_t classCount() const { return classes_.size(); }
    std::span<const ViewMember> members(const ViewClass& c) const {
        return std::span(members_).subspan(c.firstMember, c.memberCount);
    }
    std::span<const Value> values(const ViewObject& o) const {
        return std::span(values_).subspan(o.firstValue, o.valueCount);
    }

private:
    friend class ViewReader;
    std::vector<ViewObject> objects_;
    std::vector<ViewClass> classes_;
    std::vector<ViewMember> members_;
    std::vector<Value> values_;
    // Scratch of the reader, kept for its capacity.
    std::vector<std::pair<std::int32_t, std::uint32_t>> ids_, metadata_;
    std::vector<std::pair<std::int32_t, std::string_view>> libraries_;
    std::vector<std::int32_t> pending_;
    std::deque<std::string> repairedTexts_;  // stable addresses for the views into them
};

// Reads one stream that must fill `bytes` exactly into `view`, with the
// checks and the leniency of readStream. `bytes` must outlive the view's use.
// False, with the reason in `error`, when the stream is refused.
bool readStreamView(std::span<const std::uint8_t> bytes, StreamView& view, std::string* error,
                    const ReadLimits& limits = {});

}  // namespace engine::nrbf
