#pragma once
// The game and savetool run as child processes of a test, as a person or a
// script starts them: so a run can be killed (SIGKILL, no clean-up at all)
// and started again over the same data folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace child_run {

namespace fs = std::filesystem;

inline fs::path gameBinary() { return fs::path(PS_BINARY_DIR) / "app" / "payload-siege"; }
inline fs::path savetoolBinary() { return fs::path(PS_BINARY_DIR) / "tools" / "savetool" / "savetool"; }

// Starts `args` (args[0] the program) with stdout and stderr appended to `log`.
inline pid_t start(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out != -1) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

struct Ended {
    bool killed = false;  // by our SIGKILL (else it exited by itself)
    int exitCode = -1;
};

inline Ended wait(pid_t pid) {
    int status = 0;
    Ended e;
    if (::waitpid(pid, &status, 0) != pid) return e;
    if (WIFEXITED(status)) e.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) e.killed = WTERMSIG(status) == SIGKILL;
    return e;
}

// Runs to the end; the exit code (-1 when it died of a signal).
inline int run(const std::vector<std::string>& args, const fs::path& log) { return wait(start(args, log)).exitCode; }

// Waits until `file` exists (the loop of a child is running once it wrote
// its first save), at most `limit`.
inline bool waitFor(const fs::path& file, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// `savetool check DIR`: its exit code (0: every file sound or missing) and what it said.
inline int checkSaves(const fs::path& folder, const fs::path& scratch, std::string* said) {
    const fs::path log = scratch / "savetool.log";
    fs::remove(log);
    const int code = run({savetoolBinary().string(), "check", folder.string()}, log);
    if (said) *said = readText(log);
    return code;
}

// `savetool dump FILE` read back (null when it refused the file).
inline nlohmann::json dumpSave(const fs::path& file, const fs::path& scratch) {
    const fs::path out = scratch / "dump.json";
    fs::remove(out);
    if (run({savetoolBinary().string(), "dump", file.string()}, out) != 0) return nullptr;
    return nlohmann::json::parse(readText(out), nullptr, false);
}

// A whole-number preference as the game stored it in `folder` (0 when absent).
inline std::int32_t savedPreference(const fs::path& folder, const std::string& key) {
    const std::string prefs = readText(folder / "player-prefs.txt");
    const std::string line = "i\t" + key + "\t";
    const auto at = prefs.find(line);
    return at == std::string::npos ? 0 : std::atoi(prefs.c_str() + at + line.size());
}

}  // namespace child_run
