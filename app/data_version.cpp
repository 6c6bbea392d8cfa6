/*
 * Reduces the game's asset files to one version string and remembers it per folder path. Only the
 * first request for a path walks, sorts and reads the files.
 */
#include "app/data_version.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

#include "app/fnv_hash.h"

namespace {

// Every folder of the asset tree the game reads at run time.
constexpr const char* kHashedFolders[] = {"data", "scenes", "templates", "animation"};

std::string computeDataVersion(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const char* folder : kHashedFolders) {
        std::error_code error;
        // A missing folder sets `error` and adds no files, where the throwing form would end the
        // run.
        for (std::filesystem::recursive_directory_iterator it(root / folder, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error)) files.push_back(std::filesystem::relative(it->path(), root, error).generic_string());
        }
    }
    // Directory order is the file system's: sort, so every machine agrees.
    std::sort(files.begin(), files.end());
    Fnv64 hash;
    for (const std::string& name : files) {
        std::ifstream in(root / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        hash.bytes(name);
        // The length marks where a file's bytes end, so shifting bytes between one file's content
        // and the next file's name feeds the hash differently.
        hash.word(bytes.size());
        hash.bytes(bytes);
    }
    return hexOf(hash.value);
}

}  // namespace

const std::string& dataVersion(const std::filesystem::path& assetFolder) {
    static std::map<std::filesystem::path, std::string> known;
    auto it = known.find(assetFolder);
    if (it == known.end()) it = known.emplace(assetFolder, computeDataVersion(assetFolder)).first;
    // Map entries do not move when others are added, so the returned reference stays valid.
    return it->second;
}
