#include "app/heap_meter.h"

namespace heap_meter {

Counters& counters() {
    // Constant-initialised, so it is usable by operator new before any
    // other static object of the program is constructed.
    static constinit Counters c;
    return c;
}

}  // namespace heap_meter
