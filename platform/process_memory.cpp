/*
 * Copies the process status text into one stack buffer and picks both figures out of it; a failed
 * open or read leaves them zero.
 */
#include "platform/process_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace platform {

ResidentMemory readResidentMemory() {
    ResidentMemory m;
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return m;
    char text[4096];
    ssize_t n = ::read(fd, text, sizeof(text) - 1);
    ::close(fd);
    if (n <= 0) return m;
    text[n] = '\0';
    // The kernel writes these values in kB, so a field of 2048 becomes 2097152 bytes; a missing
    // field gives 0.
    auto field = [&](const char* name) -> std::size_t {
        const char* at = std::strstr(text, name);
        if (at == nullptr) return 0;
        return static_cast<std::size_t>(std::strtoull(at + std::strlen(name), nullptr, 10)) * 1024;
    };
    m.currentBytes = field("VmRSS:");
    m.peakBytes = field("VmHWM:");
    return m;
}

}  // namespace platform
