/*
 * Parses a binary object stream held in memory into the flat tables of a StreamView, without
 * copying names or well-formed strings. ViewReader moves one cursor over the bytes: run reads the
 * header and the top-level records, readObjectRecord dispatches on the record kind, and the class
 * and array readers call readValue, which recurses into readObjectRecord for objects nested
 * inline. References may point forward, so they are parked in pending_ and become object indices
 * after the last record. A broken rule throws ParseError, which readStreamView turns into false
 * and a message.
 */
#include "engine/nrbf/nrbf_view.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "engine/nrbf/nrbf_text.h"

namespace engine::nrbf {
namespace {

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& why) { throw ParseError(why); }

// Serves both as byId's "not found" result and as the object index of a reference that is still
// waiting to be resolved.
constexpr std::uint32_t kUnresolved = std::numeric_limits<std::uint32_t>::max();
// Looked up linearly; real files hold one library and a dozen or so layouts.
constexpr std::size_t kMaxLibraries = 64;
constexpr std::size_t kMaxClassLayouts = 4096;

}  // namespace

// Good for one stream: the cursor and the running totals start at zero and are not reset. The
// tables grow while records nest, so the code holds on to indices and copies of entries, not
// references that a reallocation would invalidate.
class ViewReader {
public:
    // Clearing ends the life of the previous read's contents, repaired strings included, so views
    // and spans taken from them must no longer be in use.
    ViewReader(std::span<const std::uint8_t> bytes, StreamView& view, const ReadLimits& limits)
        : bytes_(bytes), v_(view), limits_(limits) {
        v_.objects_.clear();
        v_.classes_.clear();
        v_.members_.clear();
        v_.values_.clear();
        v_.ids_.clear();
        v_.metadata_.clear();
        v_.libraries_.clear();
        v_.pending_.clear();
        v_.repairedTexts_.clear();
    }

    // Top-level objects are the ones reached by id, hence the demand for a positive one. Value
    // types carry negative ids and are accepted just as nested values.
    void run() {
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
        auto& ids = v_.ids_;
        // Sorting puts equal ids side by side for the duplicate check and gives byId the order its
        // binary search needs, so it must come before the first byId call.
        std::sort(ids.begin(), ids.end());
        for (std::size_t i = 1; i < ids.size(); ++i)
            if (ids[i].first == ids[i - 1].first) fail("duplicate object id");
        // Patches parked references in place. If a slot's bits is 4 and pending_[4] is 12, the
        // slot becomes a reference to the index registered for id 12. Inline objects already hold
        // their real index and are skipped.
        for (Value& value : v_.values_) {
            if (value.kind != Value::Kind::Object || value.object != kUnresolved) continue;
            const std::uint32_t found = byId(v_.pending_[value.bits]);
            if (found == kUnresolved) fail("reference to a missing object");
            value = Value::ref(found);
        }
        // The root is found by id, not by position, so its record may come after others. It is
        // stored in the view only once the whole stream has been accepted.
        const std::uint32_t root = byId(rootId);
        if (root == kUnresolved || v_.objects_[root].kind != Object::Kind::Class) fail("no root object");
        v_.root = root;
    }

private:
    // Needs ids_ sorted. Index 0 in the probe orders it no later than a stored pair with the same
    // id, so lower_bound lands on that pair if there is one.
    std::uint32_t byId(std::int32_t id) const {
        const auto& ids = v_.ids_;
        const auto at = std::lower_bound(ids.begin(), ids.end(), std::make_pair(id, std::uint32_t{0}));
        return at != ids.end() && at->first == id ? at->second : kUnresolved;
    }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    // Comparing with what is left, instead of adding n to pos_, cannot overflow. Reads check here
    // before advancing, which keeps pos_ within the buffer.
    void need(std::size_t n) const {
        if (n > remaining()) fail("stream ends early");
    }
    std::uint8_t u8() {
        need(1);
        return bytes_[pos_++];
    }
    // Little-endian, built by shifts so the host's byte order and alignment do not matter: 2C 01
    // 00 00 gives 300.
    std::uint32_t u32() {
        need(4);
        const std::uint8_t* p = bytes_.data() + pos_;
        pos_ += 4;
        return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
               static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint64_t u64() {
        const std::uint64_t low = u32();
        return low | static_cast<std::uint64_t>(u32()) << 32;
    }
    // The sign is tested before the cast, since -1 as a size_t would be a huge count.
    std::size_t count(const char* what) {
        const std::int32_t n = i32();
        if (n < 0) fail(std::string("negative ") + what);
        return static_cast<std::size_t>(n);
    }
    // A length in 7-bit groups, lowest first, with the top bit set while more follow, then that
    // many bytes. For example 85 01 is 5 + (1 << 7) = 133. A sixth length byte is refused. The
    // result points into the stream and is not checked for valid UTF-8 here.
    std::string_view lps() {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            if (shift > 28) fail("bad string length");
            const std::uint8_t b = u8();
            length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) break;
        }
        need(length);
        const std::string_view s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return s;
    }
    // The library's record must already have been read, so a class that names it cannot come
    // first.
    std::string_view library(std::int32_t id) const {
        for (const auto& [libraryId, name] : v_.libraries_)
            if (libraryId == id) return name;
        fail("class of an unknown library");
    }

    void readLibrary() {
        const std::int32_t id = i32();
        const std::string_view name = lps();
        for (const auto& known : v_.libraries_)
            if (known.first == id) fail("duplicate library id");
        if (v_.libraries_.size() >= kMaxLibraries) fail("too many libraries");
        v_.libraries_.emplace_back(id, name);
    }

    // Reads what follows a type byte: a code for a primitive, nothing for string and object, a
    // name for a system class, a name and a library id for a class. The cursor must already be at
    // that extra data.
    ViewType readTypeInfo(BinaryType type) {
        ViewType t;
        t.binaryType = type;
        switch (type) {
            case BinaryType::Primitive: {
                const std::uint8_t p = u8();
                // Admits just the codes that readValue can decode, so its inner switch has a case
                // for each.
                if (p != 1 && p != 8 && p != 13) fail("unsupported primitive type");
                t.primitive = static_cast<PrimitiveType>(p);
                break;
            }
            case BinaryType::String: case BinaryType::Object: break;
            case BinaryType::SystemClass: t.className = lps(); break;
            case BinaryType::Class:
                t.className = lps();
                t.library = library(i32());
                break;
            default: fail("unsupported member type");
        }
        return t;
    }

    // Objects with a negative id take a table slot and count against the limit but stay out of
    // ids_, so no reference can resolve to them.
    std::uint32_t newObject(std::int32_t id, const ViewObject& object) {
        if (v_.objects_.size() >= limits_.maxObjects) fail("too many objects");
        if (id == 0) fail("object id 0");
        const auto index = static_cast<std::uint32_t>(v_.objects_.size());
        v_.objects_.push_back(object);
        if (id > 0) v_.ids_.emplace_back(id, index);
        return index;
    }

    std::pair<std::int32_t, std::uint32_t> readObjectRecord(RecordKind kind, std::size_t depth) {
        // Inline objects recurse on the call stack, so this bounds stack use. A depth equal to
        // maxDepth is still accepted.
        if (depth > limits_.maxDepth) fail("nesting too deep");
        switch (kind) {
            case RecordKind::ClassWithMembersAndTypes:
            case RecordKind::SystemClassWithMembersAndTypes: return readClassWithTypes(kind, depth);
            // Borrows the layout of a class record read earlier. The metadata id may be negative,
            // because value types register their layouts too.
            case RecordKind::ClassWithId: {
                const std::int32_t id = i32();
                const std::int32_t metadataId = i32();
                for (const auto& [known, classIndex] : v_.metadata_)
                    if (known == metadataId) return {id, readClassValues(id, classIndex, depth)};
                fail("class metadata not found");
            }
            case RecordKind::BinaryObjectString: {
                const std::int32_t id = i32();
                ViewObject s;
                s.kind = Object::Kind::String;
                s.text = lps();
                // Well-formed text stays a view into the stream. A repaired copy is owned by the
                // view's deque, whose elements do not move when more are added.
                if (!isValidUtf8(s.text)) s.text = v_.repairedTexts_.emplace_back(replaceInvalidUtf8(s.text));
                return {id, newObject(id, s)};
            }
            case RecordKind::BinaryArray: return readArray(depth);
            default: fail("unsupported record kind " + std::to_string(static_cast<int>(kind)));
        }
    }

    // The layout comes in separate runs: all names, all type bytes, then the extra type data, then
    // the library id for a class outside the base library. The values follow directly.
    std::pair<std::int32_t, std::uint32_t> readClassWithTypes(RecordKind kind, std::size_t depth) {
        const std::int32_t id = i32();
        ViewClass c;
        c.name = lps();
        const std::size_t memberCount = count("member count");
        // Checked before the resize, so a tiny stream claiming a million members is refused
        // without allocating for them.
        need(memberCount * 2);  // a name and a type byte at least per member
        c.firstMember = static_cast<std::uint32_t>(v_.members_.size());
        c.memberCount = static_cast<std::uint32_t>(memberCount);
        v_.members_.resize(v_.members_.size() + memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) v_.members_[c.firstMember + i].name = lps();
        // Remembers where the type bytes start. The cursor skips past them to the extra data,
        // which readTypeInfo consumes while the types are looked up back here.
        const std::size_t typesAt = pos_;
        need(memberCount);
        pos_ += memberCount;
        for (std::size_t i = 0; i < memberCount; ++i)
            v_.members_[c.firstMember + i].type = readTypeInfo(static_cast<BinaryType>(bytes_[typesAt + i]));
        if (kind == RecordKind::ClassWithMembersAndTypes) c.library = library(i32());
        for (const auto& known : v_.metadata_)
            if (known.first == id) fail("duplicate metadata id");
        if (v_.metadata_.size() >= kMaxClassLayouts) fail("too many class layouts");
        const auto classIndex = static_cast<std::uint32_t>(v_.classes_.size());
        v_.classes_.push_back(c);
        // Registered before the values are read, so that an object nested in this one can already
        // reuse the layout through ClassWithId.
        v_.metadata_.emplace_back(id, classIndex);
        return {id, readClassValues(id, classIndex, depth)};
    }

    // Reserves one slot per member before reading any, so the members stay contiguous while nested
    // objects append their own values behind them. The object itself is also added first and so
    // gets a lower index than the objects nested in it.
    std::uint32_t readClassValues(std::int32_t id, std::uint32_t classIndex, std::size_t depth) {
        // A copy, because a nested class may make classes_ reallocate.
        const ViewClass c = v_.classes_[classIndex];
        ViewObject object;
        object.kind = Object::Kind::Class;
        object.valueType = id < 0;
        object.classIndex = classIndex;
        object.firstValue = static_cast<std::uint32_t>(v_.values_.size());
        object.valueCount = c.memberCount;
        const std::uint32_t index = newObject(id, object);
        growValues(c.memberCount, "too many values");
        for (std::uint32_t i = 0; i < c.memberCount; ++i) {
            const ViewType type = v_.members_[c.firstMember + i].type;  // a copy: the tables may grow
            const Value value = readValue(type, depth, nullptr);
            v_.values_[object.firstValue + i] = value;
        }
        return index;
    }

    // Counts class members and array elements together, and checks the total before allocating. A
    // layout reused many times is therefore charged for each object.
    void growValues(std::size_t n, const char* tooMany) {
        totalValues_ += n;
        if (totalValues_ > limits_.maxTotalElements + limits_.maxObjects) fail(tooMany);
        v_.values_.resize(v_.values_.size() + n);
    }

    // One member or array element. `nullRun` set: null-run records allowed
    // (arrays), and the run length is returned through it.
    Value readValue(const ViewType& type, std::size_t depth, std::size_t* nullRun) {
        // Primitives have no record byte in front; the declared type alone tells how many bytes to
        // read.
        if (type.binaryType == BinaryType::Primitive) {
            switch (type.primitive) {
                case PrimitiveType::Boolean: return Value::boolean(u8() != 0);  // the runtime reads any non-zero byte as true
                case PrimitiveType::Int32: return Value::int32(i32());
                case PrimitiveType::DateTime: return Value::dateTime(u64());
            }
        }
        while (true) {
            const auto kind = static_cast<RecordKind>(u8());
            switch (kind) {
                // A library record may stand before the value that needs it. It fills no slot, so
                // the loop goes on to the next record.
                case RecordKind::BinaryLibrary: readLibrary(); continue;
                case RecordKind::ObjectNull: return Value::null();
                case RecordKind::ObjectNullMultiple256:
                case RecordKind::ObjectNullMultiple: {
                    if (nullRun == nullptr) fail("null run outside an array");
                    const std::size_t n = kind == RecordKind::ObjectNullMultiple ? count("null run") : u8();
                    // Zero must be refused: readArray takes a run of 0 to mean that a single value
                    // was returned.
                    if (n == 0) fail("empty null run");
                    *nullRun = n;
                    return Value::null();
                }
                case RecordKind::MemberReference: {
                    const std::int32_t id = i32();
                    if (id <= 0) fail("reference to a value type");
                    // The marker goes in object and the position in pending_ goes in bits; run
                    // needs both to finish the reference.
                    Value v = Value::ref(kUnresolved);
                    v.bits = v_.pending_.size();  // resolved after the whole stream is read
                    v_.pending_.push_back(id);
                    return v;
                }
                default: return Value::ref(readObjectRecord(kind, depth + 1).second);
            }
        }
    }

    std::pair<std::int32_t, std::uint32_t> readArray(std::size_t depth) {
        const std::int32_t id = i32();
        if (u8() != 0) fail("only single-dimensional arrays are supported");
        if (i32() != 1) fail("array rank must be 1");
        const std::size_t length = count("array length");
        if (length > limits_.maxArrayLength) fail("array too long");
        // A budget for the whole stream, so many arrays that each pass the length check still
        // cannot add up without bound.
        totalElements_ += length;
        if (totalElements_ > limits_.maxTotalElements) fail("too many array elements");
        const auto elementKind = static_cast<BinaryType>(u8());
        if (elementKind == BinaryType::Primitive) fail("primitive arrays are not supported");
        ViewObject array;
        array.kind = Object::Kind::Array;
        array.elementType = readTypeInfo(elementKind);
        array.firstValue = static_cast<std::uint32_t>(v_.values_.size());
        array.valueCount = static_cast<std::uint32_t>(length);
        const std::uint32_t index = newObject(id, array);
        growValues(length, "too many array elements");
        std::size_t filled = 0;
        while (filled < length) {
            // Stays 0 for a single element. With length 5 and 2 filled, a run of 3 completes the
            // array and a run of 4 is refused.
            std::size_t run = 0;
            const Value v = readValue(array.elementType, depth, &run);
            if (run == 0) {
                v_.values_[array.firstValue + filled++] = v;
                continue;
            }
            if (run > length - filled) fail("null run past the array's end");
            filled += run;  // the slots are null already
        }
        return {id, index};
    }

    std::span<const std::uint8_t> bytes_;
    StreamView& v_;
    // Held by reference, so the limits must outlive the reader. A default argument of
    // readStreamView lives until the call ends, which is long enough.
    const ReadLimits& limits_;
    std::size_t pos_ = 0;
    std::size_t totalElements_ = 0;
    std::size_t totalValues_ = 0;
};

// The parser's exceptions stop here. On failure the tables may hold a partly read stream, so the
// view's contents are meaningful only after true. A null error pointer drops the message.
bool readStreamView(std::span<const std::uint8_t> bytes, StreamView& view, std::string* error, const ReadLimits& limits) {
    try {
        ViewReader(bytes, view, limits).run();
        return true;
    } catch (const ParseError& e) {
        if (error != nullptr) *error = e.what();
    } catch (const std::bad_alloc&) {
        if (error != nullptr) *error = "out of memory";
    } catch (const std::exception& e) {
        if (error != nullptr) *error = e.what();
    }
    return false;
}

}  // namespace engine::nrbf
