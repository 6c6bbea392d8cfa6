#include "app/asset_folder.h"

#include <system_error>

std::filesystem::path findAssetFolder(const std::optional<std::filesystem::path>& chosen) {
    if (chosen) return *chosen;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto installed = exe.parent_path().parent_path() / "share" / "payload-siege" / "assets";
        if (std::filesystem::is_directory(installed / "data", ec)) return installed;
    }
    return std::filesystem::path(PS_SOURCE_ASSET_DIR);
}
