/*
 * Appends the records of one stream to the caller's byte vector. begin writes the header and
 * library, the caller queues objects with their write callbacks, and finish runs the queue, during
 * which callbacks use the other methods and may queue more. All ids come from one counter, so the
 * order of calls determines the numbers in the output.
 */
#include "engine/nrbf/nrbf_emitter.h"

namespace engine::nrbf {

void Emitter::begin() {
    queue_.reserve(32);
    classes_.reserve(16);
    // The root takes 1 and the library 2, so the next number handed out is 3. The root is not
    // queued here; that is left to the caller.
    const std::int32_t rootId = ++counter_;
    out_.push_back(static_cast<std::uint8_t>(RecordKind::SerializedStreamHeader));
    int32(rootId);
    int32(-1);
    int32(1);
    int32(0);
    // The root is always a class of our library, so the library comes next.
    libraryId_ = ++counter_;
    out_.push_back(static_cast<std::uint8_t>(RecordKind::BinaryLibrary));
    int32(libraryId_);
    lengthPrefix(library_.size());
    text(library_);
}

void Emitter::finish(void* context) {
    // Indexed, with the size read again each pass, because callbacks can grow and reallocate the
    // queue.
    for (std::size_t next = 0; next < queue_.size(); ++next) {
        const Pending p = queue_[next];  // a copy: writing may queue more
        p.write(*this, p.object, p.id, context);
    }
    out_.push_back(static_cast<std::uint8_t>(RecordKind::MessageEnd));
}

std::int32_t Emitter::sharedObjectId(const void* key, bool& isNew) {
    isNew = false;
    for (const Shared& s : shared_) {
        if (s.key != key) continue;
        // Say A is new and gets 3, then B gets 4. Looking up A again returns 3 but moves the
        // counter to 5, so the next new object gets 6. Two look-ups of A in a row would consume
        // nothing extra.
        if (lastShared_ != key) ++counter_;  // a known object's look-up still consumes a number
        lastShared_ = key;
        return s.id;
    }
    isNew = true;
    lastShared_ = key;
    shared_.push_back({key, ++counter_});
    return counter_;
}

void Emitter::lengthPrefix(std::size_t n) {
    // Seven bits per byte, lowest first, with the top bit meaning more follow: 300 becomes AC 02.
    // The loop runs at least once so that zero still writes a byte.
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n != 0) b |= 0x80;
        out_.push_back(b);
    } while (n != 0);
}

void Emitter::name(Name pieces) {
    std::size_t length = 0;
    // The prefix precedes the text, so the pieces are summed first: 3 characters, a 5-character
    // library name and 2 more give 10.
    for (const NamePiece& p : pieces) length += p.library ? library_.size() : p.text.size();
    lengthPrefix(length);
    for (const NamePiece& p : pieces) text(p.library ? library_ : p.text);
}

void Emitter::classHeader(const ClassLayout& layout, std::int32_t id) {
    for (const KnownClass& known : classes_) {
        if (known.nameKey != layout.nameKey) continue;
        if (known.layout != &layout) break;  // another layout under that name: written in full, not remembered
        out_.push_back(static_cast<std::uint8_t>(RecordKind::ClassWithId));
        int32(id);
        int32(known.id);
        return;
    }
    bool remembered = false;
    // Keeps one entry per nameKey, so a second layout under that name never replaces the one
    // ClassWithId refers to.
    for (const KnownClass& known : classes_) remembered = remembered || known.nameKey == layout.nameKey;
    if (!remembered) classes_.push_back({layout.nameKey, &layout, id});
    out_.push_back(static_cast<std::uint8_t>(layout.system ? RecordKind::SystemClassWithMembersAndTypes
                                                           : RecordKind::ClassWithMembersAndTypes));
    int32(id);
    name(layout.name);
    int32(static_cast<std::int32_t>(layout.members.size()));
    for (const MemberLayout& m : layout.members) {
        lengthPrefix(m.name.size());
        text(m.name);
    }
    // The format wants all names, then all type bytes, then the extra type details, hence three
    // passes over the members.
    for (const MemberLayout& m : layout.members) out_.push_back(static_cast<std::uint8_t>(m.type));
    for (const MemberLayout& m : layout.members) {
        switch (m.type) {
            case BinaryType::Primitive: out_.push_back(static_cast<std::uint8_t>(m.primitive)); break;
            case BinaryType::SystemClass: name(m.className); break;
            case BinaryType::Class:
                name(m.className);
                int32(libraryId_);
                break;
            default: break;
        }
    }
    if (!layout.system) int32(libraryId_);
}

void Emitter::arrayHeader(std::int32_t id, BinaryType elementType, Name elementClass, std::int32_t length) {
    out_.push_back(static_cast<std::uint8_t>(RecordKind::BinaryArray));
    int32(id);
    out_.push_back(0);  // single-dimensional
    int32(1);
    int32(length);
    out_.push_back(static_cast<std::uint8_t>(elementType));
    // Written whatever elementType is, which suits SystemClass and Class elements.
    name(elementClass);
    if (elementType == BinaryType::Class) int32(libraryId_);
}

void Emitter::nullRun(std::int32_t count) {
    // Picks the shortest record: one null takes 1 byte, 2 to 255 take 2 bytes, and 256 or more
    // take 5.
    if (count == 1) {
        nullObject();
    } else if (count < 256) {
        out_.push_back(static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple256));
        out_.push_back(static_cast<std::uint8_t>(count));
    } else {
        out_.push_back(static_cast<std::uint8_t>(RecordKind::ObjectNullMultiple));
        int32(count);
    }
}

void Emitter::stringObject(std::string_view s) {
    const std::int32_t id = newObjectId();
    out_.push_back(static_cast<std::uint8_t>(RecordKind::BinaryObjectString));
    int32(id);
    lengthPrefix(s.size());
    text(s);
}

}  // namespace engine::nrbf
