// analytics-summary [--data-dir DIR | FILE.jsonl...]
// Adds up the analytics events the game logged (levels started, won and
// lost, checkpoints, currency in and out per source) and prints them as JSON.
// Without arguments it reads the log of the default data folder, the
// rotated older file first.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/data_folder.h"
#include "game/core/analytics_log.h"

namespace {

bool readLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return true;
}

int usage() {
    std::fprintf(stderr, "usage: analytics-summary [--data-dir DIR | FILE.jsonl...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> files;
    std::filesystem::path folder = engine::dataFolderPath();
    bool explicitFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage();
        if (arg == "--data-dir") {
            if (i + 1 >= argc) return usage();
            folder = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "analytics-summary: unknown option %s\n", arg.c_str());
            return usage();
        } else {
            files.emplace_back(arg);
            explicitFiles = true;
        }
    }
    std::vector<std::string> lines;
    if (explicitFiles) {
        for (const auto& file : files) {
            if (!readLines(file, lines)) {
                std::fprintf(stderr, "analytics-summary: cannot read %s\n", file.c_str());
                return 1;
            }
        }
    } else {
        const std::filesystem::path current = AnalyticsLog::EventsFile(folder);
        std::filesystem::path older = current;
        older.replace_filename("events.1.jsonl");
        readLines(older, lines);
        if (!readLines(current, lines) && lines.empty()) {
            std::fprintf(stderr, "analytics-summary: no events in %s\n", current.parent_path().c_str());
            return 1;
        }
    }
    std::cout << AnalyticsSummaryJson(SummariseAnalytics(lines)) << "\n";
    return 0;
}
