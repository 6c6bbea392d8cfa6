#pragma once
// Reads of authored or saved tables that never leave the table: an index past
// the end reads the last entry, one below 0 the first; an empty table reads
// nothing and the caller supplies a neutral value.
#include <cstdint>
#include <vector>

template <class T> const T* nearestEntry(const std::vector<T>& table, std::int64_t index) {
    if (table.empty()) return nullptr;
    if (index < 0) return &table.front();
    if (index >= static_cast<std::int64_t>(table.size())) return &table.back();
    return &table[static_cast<std::size_t>(index)];
}

template <class T> T nearestEntryOr(const std::vector<T>& table, std::int64_t index, T fallback) {
    const T* entry = nearestEntry(table, index);
    return entry != nullptr ? *entry : fallback;
}

// Index of a world in the per-world tables: world ids of 1 or less are world 0.
inline std::int64_t worldIndexOf(std::int32_t worldId) { return worldId <= 1 ? 0 : static_cast<std::int64_t>(worldId) - 1; }
