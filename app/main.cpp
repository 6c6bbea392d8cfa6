#include <cstdio>
#include "engine/build_info.h"

int main() {
    std::printf("Payload Siege %.*s\n", static_cast<int>(engine::gameVersion().size()), engine::gameVersion().data());
    return 0;
}
