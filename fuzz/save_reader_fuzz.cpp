// Any bytes through the stream reader and every record decoder; whatever
// decodes must re-encode and decode to the same record.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/core/save/save_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (auto record = save::decodeAny(bytes)) {
        std::visit([](auto& r) { save::validateRecord(r); }, *record);
        const auto again = save::decodeAny(save::encodeAny(*record));
        if (!again || !(*again == *record)) std::abort();
    }
    (void)save::decode<PlayerData>(bytes);
    (void)save::decode<BuildingSavedData>(bytes);
    return 0;
}
