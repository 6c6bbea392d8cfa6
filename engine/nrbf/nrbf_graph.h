#pragma once
// An MS-NRBF object graph: what one stream holds, independent of the game's
// record classes. The reader builds it from bytes, the writer turns it into
// bytes the way the reference .NET serializer does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::nrbf {

enum class RecordKind : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArray = 5, StringArray = 6, PrimitiveArray = 7
};

// Only the primitives these files use are supported.
enum class PrimitiveType : std::uint8_t { Boolean = 1, Int32 = 8, DateTime = 13 };

struct TypeRef {
    BinaryType binaryType = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive only
    std::string className;                           // SystemClass and Class
    std::string library;                             // Class only: the library's full name
    friend bool operator==(const TypeRef&, const TypeRef&) = default;
};

struct Member {
    std::string name;
    TypeRef type;
    friend bool operator==(const Member&, const Member&) = default;
};

// Class metadata. `library` empty = the base library (SystemClass records).
struct ClassShape {
    std::string name;
    std::string library;
    std::vector<Member> members;
    friend bool operator==(const ClassShape&, const ClassShape&) = default;
};

using ObjectIndex = std::uint32_t;

struct Value {
    enum class Kind : std::uint8_t { Null, Boolean, Int32, DateTime, Object };
    Kind kind = Kind::Null;
    std::uint64_t bits = 0;  // bool 0/1, int32 as two's complement, the raw 64-bit date-time
    ObjectIndex object = 0;  // Object only: index into Graph::objects

    static Value null() { return {}; }
    static Value boolean(bool v) { return {Kind::Boolean, v ? 1u : 0u, 0}; }
    static Value int32(std::int32_t v) { return {Kind::Int32, static_cast<std::uint32_t>(v), 0}; }
    static Value dateTime(std::uint64_t raw) { return {Kind::DateTime, raw, 0}; }
    static Value ref(ObjectIndex index) { return {Kind::Object, 0, index}; }
    std::int32_t asInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
};

struct Object {
    enum class Kind : std::uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    // Value-type instances (enumerations, structs, key/value pairs) are written
    // inline at each use, with a fresh negative id.
    bool valueType = false;
    std::shared_ptr<const ClassShape> shape;  // Class
    std::vector<Value> values;                // Class: one per member; Array: the elements
    std::string text;                         // String
    TypeRef elementType;                      // Array (single-dimensional, zero-based)
};

struct Graph {
    std::vector<Object> objects;
    ObjectIndex root = 0;

    ObjectIndex add(Object object) {
        objects.push_back(std::move(object));
        return static_cast<ObjectIndex>(objects.size() - 1);
    }
    const Object* get(const Value& v) const {
        return v.kind == Value::Kind::Object && v.object < objects.size() ? &objects[v.object] : nullptr;
    }
};

}  // namespace engine::nrbf
