/*
 * Starts and ends the processes a desktop test needs and talks to an X display through
 * command-line tools. Child, which keeps a process in the background with its output in a log, and
 * run(), which collects a short command's output through a pipe, both go through spawn(). XSession
 * holds Xvfb and openbox as two Child objects; its other methods pass environment() to run(), so
 * that each tool reaches the session's display. With PS_DESKTOP_DISPLAY set, both objects stay
 * empty and the tools work on the named display.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/png_image.h"

extern char** environ;

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> mergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** e = environ; *e; ++e) result.emplace_back(*e);
    for (const std::string& change : changes) {
        // The '=' stays in the name, so DISPLAY= does not match WAYLAND_DISPLAY= or DISPLAY_X=.
        // Every change must contain one: without it npos + 1 wraps to 0 and the empty name matches
        // every entry.
        const std::string name = change.substr(0, change.find('=') + 1);
        std::erase_if(result, [&](const std::string& entry) { return entry.rfind(name, 0) == 0; });
        if (change.size() > name.size()) result.push_back(change);
    }
    return result;
}

// fork + exec with the given environment; stdout and stderr to `out` (a file
// descriptor) when it is not -1. Returns the child's pid or -1.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int out) {
    // Both arrays are built before the fork, so the child allocates nothing before exec; another
    // thread could have held the heap's lock at the fork. They borrow the strings' memory and own
    // none.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Its own process group, so a stop ends what it starts too.
        ::setpgid(0, 0);
        if (out != -1) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        const int devNull = ::open("/dev/null", O_RDONLY);
        if (devNull != -1) ::dup2(devNull, STDIN_FILENO);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

Child Child::start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& logFile) {
    const int out = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Child child;
    child.pid_ = spawn(args, mergedEnvironment(env), out);
    if (out != -1) ::close(out);
    return child;
}

Child::Child(Child&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }

Child& Child::operator=(Child&& other) noexcept {
    if (this != &other) {
        // The process held so far must end before its pid is overwritten, or nothing would stop or
        // reap it.
        stop();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

Child::~Child() { stop(); }

// waitpid reports an exit once and then frees the pid, so the status is stored and later calls
// answer from it.
bool Child::running() {
    if (pid_ <= 0 || status_) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

std::optional<int> Child::waitExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // No status means still running or never started. stop() keeps status_, so an exit code can
    // still be read after it.
    if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
    return WEXITSTATUS(*status_);
}

void Child::stop() {
    if (pid_ <= 0) return;
    // Only a process not yet reaped is signalled, since a freed pid may belong to another by then.
    // The signal goes to the group and to the pid, because the child may not have reached setpgid
    // yet.
    if (running()) {
        ::kill(-pid_, SIGTERM);
        ::kill(pid_, SIGTERM);
        waitExit(std::chrono::seconds(3));
        if (running()) {
            ::kill(-pid_, SIGKILL);
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            status_ = status;
        }
    }
    pid_ = -1;
}

CommandResult run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  std::chrono::milliseconds timeout) {
    CommandResult result;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
    // The parent's write end must close right after the spawn: while it is open, the read below
    // never sees the end of the output.
    const pid_t pid = spawn(args, mergedEnvironment(env), pipeEnds[1]);
    ::close(pipeEnds[1]);
    if (pid < 0) {
        ::close(pipeEnds[0]);
        return result;
    }
    const auto deadline = Clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        // Measured afresh each round, so a command that keeps printing cannot stretch the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{pipeEnds[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid) {
        // Still running at the deadline (or just closing): give it a moment, then end it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (::waitpid(pid, &status, WNOHANG) != pid) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return result;
        }
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

double Image::changedShare(const Image& other, const Rect& area) const {
    if (other.width != width || other.height != height) return 1.0;
    int changed = 0, total = 0;
    // Clipping to the image keeps the index in range; an area wholly outside gives a total of 0
    // and a share of 0.
    for (int y = std::max(0, area.y); y < std::min(height, area.y + area.height); ++y) {
        for (int x = std::max(0, area.x); x < std::min(width, area.x + area.width); ++x) {
            // Four bytes a pixel, row after row: in an image 640 wide, pixel (2, 1) starts at byte
            // (640 + 2) * 4 = 2568.
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            ++total;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(rgba[i + c] - other.rgba[i + c]) > 24) {
                    ++changed;
                    break;
                }
            }
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(changed) / total;
}

XSession::XSession(const std::string& workFolder, int width, int height) : folder_(workFolder) {
    // To watch a session, name a real desktop's display: nothing is started
    // then, and that desktop's own window manager answers.
    if (const char* watch = std::getenv("PS_DESKTOP_DISPLAY"); watch && *watch) {
        display_ = watch;
        return;
    }
    // Xvfb picks a free display number itself and writes it to this pipe.
    int pipeEnds[2];
    // The write end gets no close-on-exec flag, as Xvfb must inherit it under the number given in
    // its arguments.
    if (::pipe(pipeEnds) != 0) {
        problem_ = "no pipe";
        return;
    }
    ::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Closing the write end afterwards lets a server that dies show as end of file at once, not as
    // a ten second wait.
    server_ = Child::start({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                           {}, folder_ + "/xvfb.log");
    ::close(pipeEnds[1]);
    std::string number;
    pollfd p{pipeEnds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 10000) > 0 && ::read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeEnds[0]);
    if (number.empty()) {
        problem_ = "Xvfb did not start (see " + folder_ + "/xvfb.log)";
        return;
    }
    display_ = ":" + number;
    // environment() reads display_, so that is set first. windowManager_ is declared after server_
    // and is therefore destroyed before it, while the server still runs.
    windowManager_ = Child::start({"openbox"}, environment(), folder_ + "/openbox.log");
    // The window manager is up once it owns the screen's manager selection;
    // a short wait is enough in practice, and a later activation retries.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

std::vector<std::string> XSession::environment() const {
    // Entries ending in '=' are removals: an inherited Wayland display or SDL video driver could
    // lead a program away from this X display.
    return {"DISPLAY=" + display_, "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=dummy"};
}

CommandResult XSession::xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    return run(all, environment());
}

std::optional<std::string> XSession::findWindow(const std::string& name, std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const CommandResult found = xdotool({"search", "--onlyvisible", "--name", name});
        if (found.exitCode == 0 && !found.output.empty()) return found.output.substr(0, found.output.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return std::nullopt;
}

std::optional<Rect> XSession::geometry(const std::string& window) const {
    // xwininfo-style absolute position of the client area, not the frame.
    const CommandResult info = run({"xwininfo", "-id", window}, environment());
    if (info.exitCode != 0) return std::nullopt;
    Rect r;
    const auto read = [&](const std::string& label, int& to) {
        const std::size_t at = info.output.find(label);
        if (at == std::string::npos) return false;
        // atoi skips the spaces after the label and stops at the line's end: "Width: 1280" gives
        // 1280. The search is case-sensitive, so "Border width:" is not taken for it.
        to = std::atoi(info.output.c_str() + at + label.size());
        return true;
    };
    if (!read("Absolute upper-left X:", r.x) || !read("Absolute upper-left Y:", r.y) || !read("Width:", r.width) ||
        !read("Height:", r.height)) {
        return std::nullopt;
    }
    return r;
}

Image XSession::screenshot(const std::string& keepAs) const {
    Image image;
    const std::string path = folder_ + "/" + keepAs;
    // The picture stays in the session's folder after the call. import picks the format from the
    // extension, so keepAs should end in .png for the reader below.
    if (run({"import", "-window", "root", path}, environment(), std::chrono::seconds(15)).exitCode != 0) return image;
    test_support::PngImage png = test_support::readPng(path);
    image.width = png.width;
    image.height = png.height;
    image.rgba = std::move(png.rgba);
    return image;
}

}  // namespace desktop
