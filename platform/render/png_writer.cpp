// The one translation unit that holds stb_image_write's implementation.
#include <cerrno>
#include <cstring>

#include "platform/render/renderer.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

bool writePng(const std::string& path, const Image& image, std::string* error) {
    // The PNG writer gets a bare pointer and reads width * height * 4 bytes from it, so the size
    // must match exactly: 2 by 3 pixels need 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        if (error) *error = "empty image";
        return false;
    }
    // The writer reports failure only as 0. Clearing errno keeps an older error out of the
    // message; if it is still 0 afterwards, the reason is left off.
    errno = 0;
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        if (error) *error = "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace platform
