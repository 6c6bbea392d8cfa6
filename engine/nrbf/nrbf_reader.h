#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/nrbf/nrbf_graph.h"

namespace engine::nrbf {

struct ReadLimits {
    std::size_t maxDepth = 32;              // nesting of inline value types
    std::size_t maxObjects = 1u << 18;      // objects and strings in one stream
    std::size_t maxArrayLength = 1u << 16;  // elements of one array
    std::size_t maxTotalElements = 1u << 20;
};

struct ReadResult {
    std::optional<Graph> graph;
    std::string error;  // why the stream was refused, when graph is empty
};

// Reads one stream that must fill `bytes` exactly. Safe on any input: only
// the record kinds these files use are accepted, every length and count is
// checked against the bytes left before anything is allocated, and every
// failure (truncation, unknown record, duplicate id, dangling reference, bytes
// after the end, limits) gives an empty graph with a reason. Never throws.
// Read as the reference reader reads them: any non-zero boolean byte is true,
// and string values have ill-formed UTF-8 replaced by U+FFFD.
ReadResult readStream(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace engine::nrbf
