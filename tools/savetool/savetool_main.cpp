// savetool dump FILE            print a save file as JSON
// savetool write FILE.json OUT  write a save file from such JSON
// savetool check [DIR]          say for each of the seven files whether it is sound, damaged or missing
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "engine/file_system.h"
#include "game/core/save/save_json.h"
#include "game/core/save/save_store.h"

namespace {

// Exit codes keep two failures apart: 2 when the file cannot be read, 1 when its bytes do not
// decode as a save record. JSON goes to stdout and messages to stderr, so the output can be
// redirected and fed to write.
int dump(const std::string& path) {
    const auto bytes = engine::systemFileSystem().readFile(path, save::SaveStore::kMaxFileBytes);
    if (!bytes) {
        std::cerr << "savetool: cannot read " << path << "\n";
        return 2;
    }
    std::string why;
    const auto record = save::decodeAny(*bytes, &why);
    if (!record) {
        std::cerr << "savetool: " << path << " is not a readable save file: " << why << "\n";
        return 1;
    }
    std::cout << save::toJson(*record).dump(2) << "\n";
    return 0;
}

// The record is parsed in full before the output is touched, so bad JSON returns 1 and leaves an
// existing OUT as it was.
int write(const std::string& jsonPath, const std::string& outPath) {
    std::ifstream in(jsonPath);
    if (!in) {
        std::cerr << "savetool: cannot read " << jsonPath << "\n";
        return 2;
    }
    save::AnyRecord record;
    try {
        record = save::fromJson(nlohmann::json::parse(in));
    } catch (const nlohmann::json::exception& e) {
        std::cerr << "savetool: " << jsonPath << " is not valid JSON: " << e.what() << "\n";
        return 1;
    } catch (const std::runtime_error& e) {
        std::cerr << "savetool: " << jsonPath << ": " << e.what() << "\n";
        return 1;
    }
    const std::filesystem::path out(outPath);
    // replaceFile takes folder and name separately. "data/a.sav" splits into "data" and "a.sav"; a
    // bare "a.sav" has no parent path, so the current folder stands in.
    const std::string folder = out.has_parent_path() ? out.parent_path().string() : ".";
    std::string error;
    if (!engine::replaceFile(engine::systemFileSystem(), folder, out.filename().string(), save::encodeAny(record), true, &error)) {
        std::cerr << "savetool: cannot write " << outPath << ": " << error << "\n";
        return 2;
    }
    return 0;
}

int check(const std::string& folder) {
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "savetool: " << folder << " is not a folder\n";
        return 2;
    }
    save::SaveStore store(folder);
    // Only damaged files count towards the exit code: two missing and five sound still give 0, one
    // damaged gives 1.
    int damaged = 0;
    for (const auto name : save::allFileNames()) {
        std::string why;
        switch (save::checkFile(store, name, &why)) {
            case save::FileHealth::Sound: std::cout << name << ": sound\n"; break;
            case save::FileHealth::Missing: std::cout << name << ": missing\n"; break;
            case save::FileHealth::Damaged:
                std::cout << name << ": damaged (" << why << ")\n";
                ++damaged;
                break;
        }
    }
    return damaged == 0 ? 0 : 1;
}

}  // namespace

int run(int argc, char** argv) {
    CLI::App app{"Inspect and write Payload Siege save files"};
    // Exactly one subcommand must be given, which is why the last return can run check without
    // testing for it.
    app.require_subcommand(1);
    // The options are bound to these variables by reference and filled during parsing; folder
    // keeps "." when DIR is left out.
    std::string file, json, out, folder = ".";
    auto* dumpCmd = app.add_subcommand("dump", "Print a save file as JSON");
    dumpCmd->add_option("FILE", file, "save file")->required();
    auto* writeCmd = app.add_subcommand("write", "Write a save file from JSON (as printed by dump)");
    writeCmd->add_option("FILE.json", json, "record as JSON")->required();
    writeCmd->add_option("OUT", out, "save file to write")->required();
    auto* checkCmd = app.add_subcommand("check", "Check the seven save files of a data folder");
    checkCmd->add_option("DIR", folder, "data folder (default: current folder)");
    // On a parse error or a help request this macro prints the text and returns CLI11's exit code
    // from run.
    CLI11_PARSE(app, argc, argv);
    if (dumpCmd->parsed()) return dump(file);
    if (writeCmd->parsed()) return write(json, out);
    return check(folder);
}

// Whatever a file holds, the tool reports and exits; it never aborts.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "savetool: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "savetool: unexpected failure\n";
    }
    return 2;
}
