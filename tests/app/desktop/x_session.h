#pragma once
// A private X display for driving the game as a person does: an Xvfb server
// on a display number it picks itself, a small window manager (focus,
// minimise and full screen need one), xdotool for keys and the mouse, and
// screenshots of the root window. Every process started here is ended by
// its process id when the session object goes, whatever happened.
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// A child process, ended (SIGTERM, then SIGKILL) when this goes.
class Child {
public:
    Child() = default;
    // Starts `args` with `env` added to (or, for "NAME=" with no value, taken
    // out of) this process's environment; output goes to `logFile`.
    static Child start(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::string& logFile);
    Child(Child&& other) noexcept;
    Child& operator=(Child&& other) noexcept;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    bool running();
    // Waits for the exit; the exit code, or nullopt on a timeout or a signal.
    std::optional<int> waitExit(std::chrono::milliseconds timeout);
    void stop();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

struct CommandResult {
    int exitCode = -1;  // -1: could not start, or timed out
    std::string output;
};
// Runs a command to its end (at most `timeout`) and returns what it printed.
CommandResult run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10));
// True when `name` is an executable on PATH.
bool onPath(const std::string& name);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
    // Pixels inside `area` for which `match(r, g, b)` holds.
    template <class Match> int count(const Rect& area, Match match) const {
        int found = 0;
        for (int y = std::max(0, area.y); y < std::min(height, area.y + area.height); ++y) {
            for (int x = std::max(0, area.x); x < std::min(width, area.x + area.width); ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
                if (match(int{p[0]}, int{p[1]}, int{p[2]})) ++found;
            }
        }
        return found;
    }
    // Share of the pixels inside `area` that differ from `other` by more than 24 in some channel.
    double changedShare(const Image& other, const Rect& area) const;
};

class XSession {
public:
    // Starts Xvfb (screen `width` x `height`) and the window manager; check ok().
    // With PS_DESKTOP_DISPLAY set (":0"), uses that display instead and starts nothing.
    XSession(const std::string& workFolder, int width, int height);
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    const std::string& problem() const { return problem_; }
    // The environment a program on this display needs.
    std::vector<std::string> environment() const;

    // xdotool with these arguments on this display; its output.
    CommandResult xdotool(const std::vector<std::string>& args) const;
    // The id of the first window whose name matches, waiting up to `timeout`.
    std::optional<std::string> findWindow(const std::string& name, std::chrono::milliseconds timeout) const;
    std::optional<Rect> geometry(const std::string& window) const;
    // The whole screen as it is now (`import -window root`); empty on failure.
    Image screenshot(const std::string& keepAs) const;

private:
    std::string folder_;
    std::string display_;
    std::string problem_;
    Child server_;
    Child windowManager_;
};

}  // namespace desktop
