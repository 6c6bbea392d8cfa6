#pragma once
// Writes an MS-NRBF stream straight from the caller's objects, the way the
// reference .NET serializer numbers and orders them (see writeStream, which
// does the same from a Graph): root first, then reference objects in
// first-referenced order from a queue, one id counter shared by libraries,
// reference objects and inline value types, class metadata written once per
// class name and reused through ClassWithId. Class layouts and type names
// come from the caller's constant tables; nothing is copied or allocated per
// member.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/nrbf/nrbf_graph.h"

namespace engine::nrbf {

// A type name written in pieces; a piece marked `library` stands for the
// stream's library name, so one table serves every library name.
struct NamePiece {
    std::string_view text;
    bool library = false;
};
using Name = std::span<const NamePiece>;

struct MemberLayout {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive only
    Name className;                                  // SystemClass and Class (a Class is in the stream's library)
};

struct ClassLayout {
    Name name;
    bool system = false;  // a base-library class: no library id
    std::span<const MemberLayout> members;
    // Layouts of one class name (a dictionary with and without its pairs)
    // share this key: only the first one written is reused later.
    const void* nameKey = nullptr;
};

class Emitter {
public:
    // Called for each queued object, in queue order.
    using WriteFn = void (*)(Emitter&, const void* object, std::int32_t id, void* context);

    Emitter(std::string_view library, std::vector<std::uint8_t>& out) : library_(library), out_(out) {}

    // Header and the library record; the root's id is 1.
    void begin();
    // Writes every queued object, then MessageEnd.
    void finish(void* context);

    // A reference object met for the first time.
    std::int32_t newObjectId() {
        lastShared_ = nullptr;
        return ++counter_;
    }
    // One object per `key` (the shared default comparers); `isNew` on its first use.
    std::int32_t sharedObjectId(const void* key, bool& isNew);
    // An inline value type: a fresh negative id.
    std::int32_t valueTypeId() {
        lastShared_ = nullptr;
        return -++counter_;
    }
    void enqueue(std::int32_t id, WriteFn write, const void* object) { queue_.push_back({write, object, id}); }

    void classHeader(const ClassLayout& layout, std::int32_t id);
    void arrayHeader(std::int32_t id, BinaryType elementType, Name elementClass, std::int32_t length);
    void int32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                   static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        out_.insert(out_.end(), b, b + 4);
    }
    void boolean(bool v) { out_.push_back(v ? 1 : 0); }
    void dateTime(std::uint64_t raw) {
        int32(static_cast<std::int32_t>(static_cast<std::uint32_t>(raw)));
        int32(static_cast<std::int32_t>(static_cast<std::uint32_t>(raw >> 32)));
    }
    void nullObject() { out_.push_back(static_cast<std::uint8_t>(RecordKind::ObjectNull)); }
    void nullRun(std::int32_t count);
    void memberReference(std::int32_t id) {
        out_.push_back(static_cast<std::uint8_t>(RecordKind::MemberReference));
        int32(id);
    }
    // A string object met for the first time, written inline.
    void stringObject(std::string_view text);

private:
    struct Pending {
        WriteFn write;
        const void* object;
        std::int32_t id;
    };
    struct KnownClass {
        const void* nameKey;
        const ClassLayout* layout;
        std::int32_t id;
    };
    struct Shared {
        const void* key;
        std::int32_t id;
    };

    void lengthPrefix(std::size_t n);
    void name(Name pieces);
    void text(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }

    std::string_view library_;
    std::vector<std::uint8_t>& out_;
    std::int32_t counter_ = 0;
    std::int32_t libraryId_ = 0;
    const void* lastShared_ = nullptr;  // the reference writer does not count a repeat of the look-up just before
    std::vector<Pending> queue_;
    std::vector<KnownClass> classes_;
    std::vector<Shared> shared_;
};

}  // namespace engine::nrbf
