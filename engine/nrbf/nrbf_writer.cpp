/*
 * Serializes an object graph into a byte stream, walking it breadth first from the root.
 * Writer::run takes objects from a queue; writing one may queue others, which appear in its values
 * as references to ids not yet written. Strings are the exception, written in full where first
 * met, as are value types, which nest in place. Objects and libraries draw ids from one counter,
 * so the order of look-ups and library records decides the numbers in the output, and reordering
 * calls changes the bytes.
 */
#include "engine/nrbf/nrbf_writer.h"

#include <deque>
#include <map>
#include <string>
#include <utility>

namespace engine::nrbf {
namespace {

class Writer {
public:
    // An entry of 0 in ids_ means that the object has no id yet; the counter is raised before use,
    // so real ids start at 1.
    explicit Writer(const Graph& graph) : graph_(graph), ids_(graph.objects.size(), 0) { out_.reserve(4096); }

    std::vector<std::uint8_t> run() {
        // Must be the first look-up, which gives the root id 1. The header needs that id before
        // the object is written.
        const auto [rootId, isNew] = lookUp(graph_.root);
        (void)isNew;
        byte(static_cast<std::uint8_t>(RecordKind::SerializedStreamHeader));
        int32(rootId);
        int32(-1);
        int32(1);
        int32(0);
        queue_.push_back(graph_.root);
        // An object is queued only when its id is first assigned, so cycles and shared references
        // end and each object is written once.
        while (!queue_.empty()) {
            const ObjectIndex index = queue_.front();
            queue_.pop_front();
            const Object& object = graph_.objects[index];
            if (object.kind == Object::Kind::Array) writeArray(ids_[index], object);
            else writeClass(ids_[index], object);
        }
        byte(static_cast<std::uint8_t>(RecordKind::MessageEnd));
        // Empties the writer's buffer into the result, so a Writer serves for a single run.
        return std::move(out_);
    }

private:
    void byte(std::uint8_t b) { out_.push_back(b); }
    void int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void int64(std::uint64_t u) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    // The length goes out in 7-bit groups, lowest first, with the top bit marking that more
    // follow: 300 becomes AC 02. An empty string still writes one zero byte.
    void lps(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n != 0) b |= 0x80;
            byte(b);
        } while (n != 0);
        out_.insert(out_.end(), s.begin(), s.end());
    }

    // The reference writer's id look-up: the counter moves on every look-up
    // except a repeat of the one just before.
    std::pair<std::int32_t, bool> lookUp(ObjectIndex index) {
        if (hasPrevious_ && previous_ == index) return {ids_[index], false};
        ++counter_;
        hasPrevious_ = true;
        previous_ = index;
        if (ids_[index] != 0) return {ids_[index], false};
        ids_[index] = counter_;
        return {counter_, true};
    }
    // Uses up a number from the shared counter and negates it, so value types never collide with
    // the positive ids that references use.
    std::int32_t valueTypeId() {
        ++counter_;
        hasPrevious_ = false;  // every boxed value is a new object
        return -counter_;
    }
    // Writes the library record on first use as a side effect, so it must be called before the
    // record that needs the library is begun; otherwise the library's bytes would land in the
    // middle of it.
    std::int32_t libraryId(const std::string& name) {
        const auto found = libraries_.find(name);
        if (found != libraries_.end()) return found->second;
        const std::int32_t id = ++counter_;
        hasPrevious_ = false;
        libraries_.emplace(name, id);
        byte(static_cast<std::uint8_t>(RecordKind::BinaryLibrary));
        int32(id);
        lps(name);
        return id;
    }
    // Own library first, then those of the members in order. This order fixes the ids, and it
    // makes the later libraries_.at calls succeed.
    void ensureLibraries(const ClassShape& shape) {
        if (!shape.library.empty()) libraryId(shape.library);
        for (const Member& m : shape.members)
            if (m.type.binaryType == BinaryType::Class) libraryId(m.type.library);
    }

    void typeInfo(const TypeRef& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive: byte(static_cast<std::uint8_t>(type.primitive)); break;
            case BinaryType::SystemClass: lps(type.className); break;
            case BinaryType::Class: lps(type.className); int32(libraries_.at(type.library)); break;
            default: break;
        }
    }

    void writeClass(std::int32_t id, const Object& object) {
        const ClassShape& shape = *object.shape;
        ensureLibraries(shape);
        const auto known = metadata_.find(shape.name);
        // Comparing pointers first skips the deep comparison for objects that share a shape. An
        // equal layout held in another shape object still matches.
        if (known != metadata_.end() && (known->second.second == object.shape || *known->second.second == shape)) {
            byte(static_cast<std::uint8_t>(RecordKind::ClassWithId));
            int32(id);
            int32(known->second.first);
        } else {
            // Only the first layout written under a class name is reused later.
            if (known == metadata_.end()) metadata_.emplace(shape.name, std::make_pair(id, object.shape));
            // An empty library name marks a base library class, whose record kind carries no
            // library id.
            const bool system = shape.library.empty();
            byte(static_cast<std::uint8_t>(system ? RecordKind::SystemClassWithMembersAndTypes
                                                  : RecordKind::ClassWithMembersAndTypes));
            int32(id);
            lps(shape.name);
            int32(static_cast<std::int32_t>(shape.members.size()));
            for (const Member& m : shape.members) lps(m.name);
            for (const Member& m : shape.members) byte(static_cast<std::uint8_t>(m.type.binaryType));
            for (const Member& m : shape.members) typeInfo(m.type);
            if (!system) int32(libraries_.at(shape.library));
        }
        for (std::size_t i = 0; i < shape.members.size(); ++i) writeValue(shape.members[i].type, object.values[i]);
    }

    void writeValue(const TypeRef& type, const Value& value) {
        if (type.binaryType == BinaryType::Primitive) {
            switch (type.primitive) {
                case PrimitiveType::Boolean: byte(value.bits != 0 ? 1 : 0); break;
                case PrimitiveType::Int32: int32(value.asInt32()); break;
                case PrimitiveType::DateTime: int64(value.bits); break;
            }
            return;
        }
        // Anything but an object reference is written as null in a slot that is not primitive.
        if (value.kind != Value::Kind::Object) {
            byte(static_cast<std::uint8_t>(RecordKind::ObjectNull));
            return;
        }
        writeReferenceOrInline(value.object);
    }

    void writeReferenceOrInline(ObjectIndex index) {
        const Object& target = graph_.objects[index];
        if (target.valueType) {
            // The value type takes its number before writeClass runs, so libraries first seen
            // there get later numbers.
            writeClass(valueTypeId(), target);
            return;
        }
        const auto [id, isNew] = lookUp(index);
        if (target.kind == Object::Kind::String && isNew) {
            byte(static_cast<std::uint8_t>(RecordKind::BinaryObjectString));
            int32(id);
            lps(target.text);
            return;
        }
        // First sight of a class or array: the reference goes out now and the object itself
        // follows once the queue reaches it. A string seen before also ends up here, as a plain
        // reference.
        if (isNew) queue_.push_back(index);
        byte(static_cast<std::uint8_t>(RecordKind::MemberReference));
        int32(id);
    }

    // Picks the shortest record for the run: 1 has its own record without a count, 2 to 255 fit
    // the one-byte count, and 256 upward need four bytes. The count must be at least 1.
    void nullRun(std::int32_t count) {
        if (count == 1) {
            byte(static_cast<std::uint8_t>(RecordKind::ObjectNull));
        } else if (count < 256) {
            byte(static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256));
            byte(static_cast<std::uint8_t>(count));
        } else {
            byte(static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple));
            int32(count);
        }
    }

    void writeArray(std::int32_t id, const Object& array) {
        if (array.elementType.binaryType == BinaryType::Class) libraryId(array.elementType.library);
        byte(static_cast<std::uint8_t>(RecordKind::BinaryArray));
        int32(id);
        byte(0);  // single-dimensional
        int32(1);
        int32(static_cast<std::int32_t>(array.values.size()));
        byte(static_cast<std::uint8_t>(array.elementType.binaryType));
        typeInfo(array.elementType);
        // Nulls are held back until an object or the end of the array closes the run. The elements
        // null, null, A, null give a run of 2, A, then a single null.
        std::int32_t nulls = 0;
        for (const Value& v : array.values) {
            if (v.kind != Value::Kind::Object) {
                ++nulls;
                continue;
            }
            if (nulls > 0) nullRun(nulls);
            nulls = 0;
            writeReferenceOrInline(v.object);
        }
        if (nulls > 0) nullRun(nulls);
    }

    const Graph& graph_;
    std::vector<std::int32_t> ids_;
    std::deque<ObjectIndex> queue_;
    // Class name to the id of the object that carried the layout and the shape written there. The
    // id is negative if that object was a value type.
    std::map<std::string, std::pair<std::int32_t, std::shared_ptr<const ClassShape>>> metadata_;
    std::map<std::string, std::int32_t> libraries_;
    std::vector<std::uint8_t> out_;
    std::int32_t counter_ = 0;
    bool hasPrevious_ = false;
    ObjectIndex previous_ = 0;
};

}  // namespace

std::vector<std::uint8_t> writeStream(const Graph& graph) { return Writer(graph).run(); }

}  // namespace engine::nrbf
