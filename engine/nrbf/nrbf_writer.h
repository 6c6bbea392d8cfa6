#pragma once
#include <cstdint>
#include <vector>

#include "engine/nrbf/nrbf_graph.h"

namespace engine::nrbf {

// Writes `graph` as one MS-NRBF stream exactly as the reference .NET
// serializer would for the same objects: root first, then every reference
// object in first-referenced order, the shared id counter (a look-up of an
// already-known object still consumes a number unless it repeats the previous
// look-up), class metadata written once per class name and reused through
// ClassWithId, value types inline with negative ids, and null runs compressed.
// The graph must be well formed (values match member types, indices valid).
std::vector<std::uint8_t> writeStream(const Graph& graph);

}  // namespace engine::nrbf
