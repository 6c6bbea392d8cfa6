#include "engine/nrbf/nrbf_reader.h"

#include "engine/nrbf/nrbf_text.h"

#include <map>
#include <new>
#include <stdexcept>
#include <utility>

namespace engine::nrbf {
namespace {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& why) { throw ParseError(why); }

class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits) : bytes_(bytes), limits_(limits) {}

    Graph run() {
        if (u8() != static_cast<std::uint8_t>(RecordKind::SerializedStreamHeader)) fail("no stream header");
        const std::int32_t rootId = i32();
        i32();  // header id, unused by this format
        if (i32() != 1 || i32() != 0) fail("unsupported stream version");
        while (true) {
            const auto kind = static_cast<RecordKind>(u8());
            if (kind == RecordKind::MessageEnd) break;
            if (kind == RecordKind::BinaryLibrary) {
                readLibrary();
                continue;
            }
            const auto [id, index] = readObjectRecord(kind, 0);
            (void)index;
            if (id <= 0) fail("top-level object without a positive id");
        }
        if (pos_ != bytes_.size()) fail("bytes after the end of the stream");
        resolveReferences();
        const auto root = byId_.find(rootId);
        if (root == byId_.end() || graph_.objects[root->second].kind != Object::Kind::Class) fail("no root object");
        graph_.root = root->second;
        return std::move(graph_);
    }

private:
    std::size_t remaining() const { return bytes_.size() - pos_; }
    void need(std::size_t n) const {
        if (n > remaining()) fail("stream ends early");
    }
    std::uint8_t u8() {
        need(1);
        return bytes_[pos_++];
    }
    std::uint32_t u32() {
        need(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint64_t u64() {
        const std::uint64_t low = u32();
        return low | static_cast<std::uint64_t>(u32()) << 32;
    }
    std::size_t count(const char* what) {
        const std::int32_t n = i32();
        if (n < 0) fail(std::string("negative ") + what);
        return static_cast<std::size_t>(n);
    }
    std::string lps() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) fail("bad string length");
            const std::uint8_t b = u8();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        need(length);
        std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }

    void readLibrary() {
        const std::int32_t id = i32();
        std::string name = lps();
        if (!libraries_.emplace(id, std::move(name)).second) fail("duplicate library id");
    }

    TypeRef readTypeInfo(BinaryType type) {
        TypeRef t;
        t.binaryType = type;
        switch (type) {
            case BinaryType::Primitive: {
                const std::uint8_t p = u8();
                if (p != 1 && p != 8 && p != 13) fail("unsupported primitive type");
                t.primitive = static_cast<PrimitiveType>(p);
                break;
            }
            case BinaryType::String: case BinaryType::Object: break;
            case BinaryType::SystemClass: t.className = lps(); break;
            case BinaryType::Class: {
                t.className = lps();
                const auto lib = libraries_.find(i32());
                if (lib == libraries_.end()) fail("class of an unknown library");
                t.library = lib->second;
                break;
            }
            default: fail("unsupported member type");
        }
        return t;
    }

    ObjectIndex newObject(std::int32_t id, Object object) {
        if (graph_.objects.size() >= limits_.maxObjects) fail("too many objects");
        const ObjectIndex index = graph_.add(std::move(object));
        if (id == 0) fail("object id 0");
        if (id > 0 && !byId_.emplace(id, index).second) fail("duplicate object id");
        return index;
    }

    std::pair<std::int32_t, ObjectIndex> readObjectRecord(RecordKind kind, std::size_t depth) {
        if (depth > limits_.maxDepth) fail("nesting too deep");
        switch (kind) {
            case RecordKind::ClassWithMembersAndTypes:
            case RecordKind::SystemClassWithMembersAndTypes: return readClassWithTypes(kind, depth);
            case RecordKind::ClassWithId: {
                const std::int32_t id = i32();
                const auto meta = metadata_.find(i32());
                if (meta == metadata_.end()) fail("class metadata not found");
                return {id, readClassValues(id, meta->second, depth)};
            }
            case RecordKind::BinaryObjectString: {
                const std::int32_t id = i32();
                Object s;
                s.kind = Object::Kind::String;
                s.text = replaceInvalidUtf8(lps());
                return {id, newObject(id, std::move(s))};
            }
            case RecordKind::BinaryArray: return readArray(depth);
            default: fail("unsupported record kind " + std::to_string(static_cast<int>(kind)));
        }
    }

    std::pair<std::int32_t, ObjectIndex> readClassWithTypes(RecordKind kind, std::size_t depth) {
        const std::int32_t id = i32();
        auto shape = std::make_shared<ClassShape>();
        shape->name = lps();
        const std::size_t members = count("member count");
        need(members * 2);  // a name and a type byte at least per member
        shape->members.resize(members);
        for (Member& m : shape->members) m.name = lps();
        std::vector<BinaryType> types(members);
        for (BinaryType& t : types) t = static_cast<BinaryType>(u8());
        for (std::size_t i = 0; i < members; ++i) shape->members[i].type = readTypeInfo(types[i]);
        if (kind == RecordKind::ClassWithMembersAndTypes) {
            const auto lib = libraries_.find(i32());
            if (lib == libraries_.end()) fail("class of an unknown library");
            shape->library = lib->second;
        }
        if (!metadata_.emplace(id, shape).second) fail("duplicate metadata id");
        return {id, readClassValues(id, shape, depth)};
    }

    ObjectIndex readClassValues(std::int32_t id, std::shared_ptr<const ClassShape> shape, std::size_t depth) {
        Object object;
        object.kind = Object::Kind::Class;
        object.valueType = id < 0;
        object.shape = shape;
        const ObjectIndex index = newObject(id, std::move(object));
        std::vector<Value> values;
        values.reserve(shape->members.size());
        for (const Member& m : shape->members) values.push_back(readValue(m.type, depth, nullptr));
        graph_.objects[index].values = std::move(values);
        return index;
    }

    // One member or array element. `nullRun` set: null-run records allowed
    // (arrays), and the run length is returned through it.
    Value readValue(const TypeRef& type, std::size_t depth, std::size_t* nullRun) {
        if (type.binaryType == BinaryType::Primitive) {
            switch (type.primitive) {
                case PrimitiveType::Boolean: {
                    // The runtime reads any non-zero byte as true.
                    return Value::boolean(u8() != 0);
                }
                case PrimitiveType::Int32: return Value::int32(i32());
                case PrimitiveType::DateTime: return Value::dateTime(u64());
            }
        }
        while (true) {
            const auto kind = static_cast<RecordKind>(u8());
            switch (kind) {
                case RecordKind::BinaryLibrary: readLibrary(); continue;
                case RecordKind::ObjectNull: return Value::null();
                case RecordKind::ObjectNullMultiple256:
                case RecordKind::ObjectNullMultiple: {
                    if (nullRun == nullptr) fail("null run outside an array");
                    const std::size_t n = kind == RecordKind::ObjectNullMultiple ? count("null run") : u8();
                    if (n == 0) fail("empty null run");
                    *nullRun = n;
                    return Value::null();
                }
                case RecordKind::MemberReference: {
                    const std::int32_t id = i32();
                    if (id <= 0) fail("reference to a value type");
                    pending_.push_back(id);
                    Value v = Value::ref(0);
                    v.bits = pending_.size();  // resolved after the whole stream is read
                    return v;
                }
                default: {
                    const auto [id, index] = readObjectRecord(kind, depth + 1);
                    (void)id;
                    return Value::ref(index);
                }
            }
        }
    }

    std::pair<std::int32_t, ObjectIndex> readArray(std::size_t depth) {
        const std::int32_t id = i32();
        if (u8() != 0) fail("only single-dimensional arrays are supported");
        if (i32() != 1) fail("array rank must be 1");
        const std::size_t length = count("array length");
        if (length > limits_.maxArrayLength) fail("array too long");
        totalElements_ += length;
        if (totalElements_ > limits_.maxTotalElements) fail("too many array elements");
        const auto elementKind = static_cast<BinaryType>(u8());
        if (elementKind == BinaryType::Primitive) fail("primitive arrays are not supported");
        Object array;
        array.kind = Object::Kind::Array;
        array.elementType = readTypeInfo(elementKind);
        const ObjectIndex index = newObject(id, std::move(array));
        std::vector<Value> elements;
        elements.reserve(std::min(length, remaining()));
        while (elements.size() < length) {
            std::size_t run = 0;
            const Value v = readValue(graph_.objects[index].elementType, depth, &run);
            if (run == 0) {
                elements.push_back(v);
                continue;
            }
            if (run > length - elements.size()) fail("null run past the array's end");
            elements.resize(elements.size() + run);
        }
        graph_.objects[index].values = std::move(elements);
        return {id, index};
    }

    void resolveReferences() {
        for (Object& object : graph_.objects) {
            for (Value& v : object.values) {
                if (v.kind != Value::Kind::Object || v.bits == 0) continue;
                const auto found = byId_.find(pending_[v.bits - 1]);
                if (found == byId_.end()) fail("reference to a missing object");
                v = Value::ref(found->second);
            }
        }
    }

    std::span<const std::uint8_t> bytes_;
    const ReadLimits& limits_;
    std::size_t pos_ = 0;
    std::size_t totalElements_ = 0;
    Graph graph_;
    std::map<std::int32_t, std::string> libraries_;
    std::map<std::int32_t, std::shared_ptr<const ClassShape>> metadata_;
    std::map<std::int32_t, ObjectIndex> byId_;
    std::vector<std::int32_t> pending_;
};

}  // namespace

ReadResult readStream(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    ReadResult result;
    try {
        result.graph = Reader(bytes, limits).run();
    } catch (const ParseError& e) {
        result.error = e.what();
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

}  // namespace engine::nrbf
