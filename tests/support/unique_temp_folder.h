#pragma once
// A new, empty folder of this test's own under the system temp folder
// (mkdtemp). When none can be made (a full disk) it throws with the reason,
// so the test fails with a message instead of crashing on a null path.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_support {

inline std::filesystem::path makeUniqueTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    const char* made = ::mkdtemp(pattern.data());
    if (made == nullptr) {
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    }
    return made;
}

}  // namespace test_support
