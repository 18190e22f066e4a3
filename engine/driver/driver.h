// The automation driver: JSON-line commands in, one JSON-line answer out for each.
// It parses and checks commands; what they do to the running game is the host's business.
#pragma once
#include <cstddef>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/math.h"

namespace eng {

using Json = nlohmann::ordered_json;

// What the driver needs from the running program.
class DriverHost {
public:
    virtual ~DriverHost() = default;
    virtual void StepFrame() = 0;
    virtual float frameTime() const = 0;
    // A pointer event at a screen point (pixels, origin bottom-left).
    virtual void Pointer(PointerPhase phase, Vec2 screen) = 0;
    virtual Vec2 WorldToScreen(Vec2 world) const = 0;
    // Fill `out` with the state answer's fields.
    virtual void DescribeState(Json& out) = 0;
    // Each returns false with `error` set when the target is missing or unusable.
    virtual bool Find(const std::string& path, Json& out, std::string& error) = 0;
    virtual bool Click(const std::string& path, std::string& error) = 0;
    virtual bool Type(const std::string& path, const std::string& text, std::string& error) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    // The full-screen ad showing: "finish" (watched to the end), "skip" (closed), "fail".
    virtual bool Ad(const std::string& action, std::string& error) {
        (void)action;
        error = "no ads in this program";
        return false;
    }
    // True when the program should stop (a closed window, SIGTERM): long steps end early.
    virtual bool stopRequested() const { return Input::quitRequested(); }
};

class Driver {
public:
    // The longest command line taken, in bytes; a longer one is refused whole.
    static constexpr std::size_t kMaxLineBytes = 1 << 20;
    // The most members one JSON object of a command may have, and the deepest nesting.
    static constexpr std::size_t kMaxObjectMembers = 256;
    static constexpr std::size_t kMaxDepth = 32;
    // The largest coordinate a pointer command takes (world units or pixels).
    static constexpr double kMaxCoordinate = 1e6;

    explicit Driver(DriverHost& host) : host_(host) {}

    // Answers one command line. Never throws; bad input gets {"ok":false,"error":...}.
    Json HandleLine(const std::string& line);
    Json Handle(const Json& cmd);
    bool quitRequested() const { return quit_; }

    // Reads lines from a file descriptor until end of input, "quit" or a stop request
    // (StopSignal), writing one answer line per command.
    void Run(int fd, std::ostream& out);

private:
    DriverHost& host_;
    bool quit_ = false;
};

}  // namespace eng
