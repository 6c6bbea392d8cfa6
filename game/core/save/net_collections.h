#pragma once
// Keyed map and growable array that keep the counters the save files expose:
// the dictionary's change counter (Version), bucket count (HashSize) and
// slot order, the list's capacity and change counter. They grow, count and
// reuse slots the way the base library of the original serializer does, so a
// record that is loaded, changed and saved writes the same bytes that
// runtime would.
#include <cstdint>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace save {

// The base library's prime table for hash bucket counts.
std::int32_t hashPrimeAtLeast(std::int32_t min);
// The bucket count a dictionary reaches by adding `count` entries to an empty one.
std::int32_t grownBucketCount(std::int32_t count);
// The largest bucket count a file may bring for `count` entries: their own
// growth and two steps more (entries removed after growing). Anything larger
// cannot come from a dictionary that held these pairs and would make the
// original runtime build a huge table, so it is rebuilt.
std::int32_t maxPlausibleBucketCount(std::int32_t count);

template <class K, class V>
class NetDictionary {
public:
    struct Entry {
        K key{};
        V value{};
    };

    NetDictionary() = default;
    // Like `new Dictionary(capacity)`: a bucket table only when capacity > 0.
    static NetDictionary withCapacity(std::int32_t capacity) {
        NetDictionary d;
        if (capacity > 0) d.bucketCount_ = hashPrimeAtLeast(capacity);
        return d;
    }
    // Like the copy constructor: capacity = count, Version = count.
    static NetDictionary copyOf(const NetDictionary& other) {
        NetDictionary d = withCapacity(other.size());
        other.forEach([&d](const K& k, const V& v) { d.add(k, v); });
        return d;
    }
    // Rebuilds a dictionary read from a file: its table size (made prime as the
    // runtime does; one these pairs cannot have is replaced by the size adding
    // them would give), its pairs in order and its stored Version. Nothing on
    // a duplicate key.
    static std::optional<NetDictionary> restore(std::int32_t version, std::int32_t hashSize,
                                                const std::vector<std::pair<K, V>>& pairs) {
        NetDictionary d = startRestore(hashSize, static_cast<std::int32_t>(pairs.size()));
        for (const auto& [k, v] : pairs)
            if (!d.add(k, v)) return std::nullopt;
        d.version_ = version;
        return d;
    }

    // Rebuilding one pair by pair, as `restore` does: startRestore, add each
    // pair (false on a duplicate key), finishRestore with the stored Version.
    static NetDictionary startRestore(std::int32_t hashSize, std::int32_t count) {
        return withCapacity(hashSize > maxPlausibleBucketCount(count) ? 0 : hashSize);
    }
    void finishRestore(std::int32_t version) { version_ = version; }

    // False (and no change) when the key exists.
    bool add(const K& key, const V& value) {
        if (slotOf(key) >= 0) return false;
        insertNew(key, value);
        return true;
    }
    // The indexer store: adds or overwrites; both count as a change.
    void set(const K& key, const V& value) {
        const std::int32_t slot = slotOf(key);
        if (slot < 0) {
            insertNew(key, value);
            return;
        }
        slots_[static_cast<std::size_t>(slot)].entry.value = value;
        ++version_;
    }
    bool remove(const K& key) {
        const std::int32_t slot = slotOf(key);
        if (slot < 0) return false;
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        s.used = false;
        s.entry = Entry{};
        freeSlots_.push_back(slot);
        if (indexed_) index_.erase(key);
        --count_;
        ++version_;
        return true;
    }
    // Counts as a change even when already empty; keeps the bucket count.
    void clear() {
        slots_.clear();
        freeSlots_.clear();
        index_.clear();
        indexed_ = false;
        count_ = 0;
        ++version_;
    }

    const V* find(const K& key) const {
        const std::int32_t slot = slotOf(key);
        return slot < 0 ? nullptr : &slots_[static_cast<std::size_t>(slot)].entry.value;
    }
    V* find(const K& key) {
        const std::int32_t slot = slotOf(key);
        return slot < 0 ? nullptr : &slots_[static_cast<std::size_t>(slot)].entry.value;
    }
    bool contains(const K& key) const { return slotOf(key) >= 0; }
    std::int32_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::int32_t version() const { return version_; }
    std::int32_t bucketCount() const { return bucketCount_; }

    // Enumeration order: slot order, freed slots skipped.
    template <class F>
    void forEach(F&& visit) const {
        for (const Slot& s : slots_)
            if (s.used) visit(s.entry.key, s.entry.value);
    }
    std::vector<std::pair<K, V>> entries() const {
        std::vector<std::pair<K, V>> out;
        forEach([&out](const K& k, const V& v) { out.emplace_back(k, v); });
        return out;
    }

    friend bool operator==(const NetDictionary& a, const NetDictionary& b) {
        return a.version_ == b.version_ && a.bucketCount_ == b.bucketCount_ && a.entries() == b.entries();
    }

private:
    struct Slot {
        Entry entry;
        bool used = false;
    };

    // Small dictionaries (all the game's own) are searched in slot order;
    // a key index is built only once one grows past this, so loading a
    // handful of entries allocates nothing per entry.
    static constexpr std::size_t kIndexedFrom = 24;

    std::int32_t slotOf(const K& key) const {
        if (indexed_) {
            const auto found = index_.find(key);
            return found == index_.end() ? -1 : found->second;
        }
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].used && slots_[i].entry.key == key) return static_cast<std::int32_t>(i);
        return -1;
    }

    void insertNew(const K& key, const V& value) {
        std::int32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();  // last freed is reused first
            freeSlots_.pop_back();
        } else {
            if (bucketCount_ == 0) bucketCount_ = hashPrimeAtLeast(0);
            else if (static_cast<std::int32_t>(slots_.size()) == bucketCount_) bucketCount_ = hashPrimeAtLeast(2 * bucketCount_);
            slot = static_cast<std::int32_t>(slots_.size());
            if (slots_.capacity() == 0) slots_.reserve(static_cast<std::size_t>(std::clamp(bucketCount_, 4, 32)));
            slots_.emplace_back();
        }
        slots_[static_cast<std::size_t>(slot)] = Slot{Entry{key, value}, true};
        ++count_;
        ++version_;
        if (indexed_) {
            index_.emplace(key, slot);
        } else if (slots_.size() > kIndexedFrom) {
            for (std::size_t i = 0; i < slots_.size(); ++i)
                if (slots_[i].used) index_.emplace(slots_[i].entry.key, static_cast<std::int32_t>(i));
            indexed_ = true;
        }
    }

    std::vector<Slot> slots_;
    std::vector<std::int32_t> freeSlots_;
    std::map<K, std::int32_t> index_;
    bool indexed_ = false;
    std::int32_t count_ = 0;
    std::int32_t bucketCount_ = 0;
    std::int32_t version_ = 0;
};

template <class T>
class NetList {
public:
    NetList() = default;
    // Like the copy constructor: capacity = count, version 0.
    static NetList copyOf(const std::vector<T>& items) {
        NetList l;
        l.items_ = items;
        l.capacity_ = static_cast<std::int32_t>(items.size());
        return l;
    }
    // A list read from a file. Capacity below the count is raised to it.
    static NetList restore(std::int32_t capacity, std::int32_t version, std::vector<T> items) {
        NetList l;
        l.items_ = std::move(items);
        l.capacity_ = std::max(capacity, static_cast<std::int32_t>(l.items_.size()));
        l.version_ = version;
        return l;
    }

    void add(const T& item) {
        if (size() == capacity_) capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
        items_.push_back(item);
        ++version_;
    }
    void set(std::size_t index, const T& item) {
        items_.at(index) = item;
        ++version_;
    }
    void removeAt(std::size_t index) {
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        ++version_;
    }

    const T& operator[](std::size_t i) const { return items_[i]; }
    T& operator[](std::size_t i) { return items_[i]; }
    std::int32_t size() const { return static_cast<std::int32_t>(items_.size()); }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t version() const { return version_; }
    const std::vector<T>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const NetList&, const NetList&) = default;

private:
    std::vector<T> items_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

}  // namespace save
