/*
 * Turns each JSON command into one JSON answer and carries out the commands through the host,
 * Input, Prefs, Store and Log. Text goes through Run, then HandleLine, which bounds and
 * shape-checks it before building an object, then Handle, which picks a branch by the "cmd"
 * string. Errors travel back as values: a helper returns false and the branch answers with Fail.
 * The state kept from one command to the next is quit_, which ends Run's loop and stops further
 * steps.
 */
#include "engine/driver/driver.h"

#include <cfloat>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/driver/line_reader.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/stop_signal.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"

namespace eng {

namespace {

// Both put "ok" in first, and Json keeps insertion order, so it leads the answer line whatever is
// added later.
Json Fail(const std::string& error) { return Json{{"ok", false}, {"error", error}}; }
Json Ok() { return Json{{"ok", true}}; }

// A missing member and one of the wrong type both give false and leave `out` alone, so an optional
// member needs a contains() test first to tell the two apart.
bool GetString(const Json& cmd, const char* key, std::string& out) {
    auto it = cmd.find(key);
    if (it == cmd.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// The finite check matters to the callers' range tests: NaN would pass "seconds < 0 || seconds >
// 1e5", since both comparisons are false for it. Here `out` may already be overwritten when the
// result is false.
bool GetNumber(const Json& cmd, const char* key, double& out) {
    auto it = cmd.find(key);
    if (it == cmd.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}

// A first pass over a line that only checks its shape: well-formed JSON, objects of a few
// members, little nesting. The ordered object the command is read into finds and inserts
// members by a linear search, so a line of very many members would take quadratic time.
class ShapeCheck : public nlohmann::json_sax<Json> {
public:
    std::string error;

    // Returning true lets the parse go on. Scalars need no limit of their own, as HandleLine has
    // already bounded the whole line.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(true); }
    // Counts in the innermost open object, which is the last entry of members_. The 256th member
    // passes and the 257th ends the parse; a repeated name counts again.
    bool key(string_t&) override {
        if (++members_.back() <= Driver::kMaxObjectMembers) return true;
        error = "an object has more than " + std::to_string(Driver::kMaxObjectMembers) + " members";
        return false;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        error = "not a JSON line";
        return false;
    }

private:
    // Arrays push a counter too, though nothing increments it, so that the stack's size is the
    // nesting depth and Close() can pop for either kind. Depth 32 passes, 33 is refused.
    bool Open(bool) {
        members_.push_back(0);
        if (members_.size() <= Driver::kMaxDepth) return true;
        error = "nested deeper than " + std::to_string(Driver::kMaxDepth) + " levels";
        return false;
    }
    bool Close() {
        members_.pop_back();
        return true;
    }
    // One member count for each object or array still open, outermost first.
    std::vector<std::size_t> members_;
};

// A pointer coordinate: a number no larger than a screen could be.
bool GetCoordinate(const Json& cmd, const char* key, double& out) {
    return GetNumber(cmd, key, out) && std::fabs(out) <= Driver::kMaxCoordinate;
}

}  // namespace

Json Driver::HandleLine(const std::string& line) {
    // Run's reader applies the same bound; this test covers callers that pass a line directly, and
    // it comes first so that neither parse sees an oversized text.
    if (line.size() > kMaxLineBytes)
        return Fail("a command line is at most " + std::to_string(kMaxLineBytes) + " bytes");
    ShapeCheck shape;
    if (!Json::sax_parse(line, &shape)) return Fail(shape.error.empty() ? "not a JSON line" : shape.error);
    // The false turns exceptions off: a failed parse gives a discarded value, tested next.
    Json cmd = Json::parse(line, nullptr, false);
    if (cmd.is_discarded()) return Fail("not a JSON line");
    return Handle(cmd);
}

// Each branch checks its arguments before it changes anything, so a refused command leaves the
// game as it was.
Json Driver::Handle(const Json& cmd) {
    if (!cmd.is_object()) return Fail("a command is a JSON object");
    std::string name;
    if (!GetString(cmd, "cmd", name)) return Fail("missing \"cmd\"");

    if (name == "step") {
        // Without "frames" one frame is stepped. The upper bound also keeps the casts to long
        // below in range.
        double frames = 1;
        if (cmd.contains("frames") && (!GetNumber(cmd, "frames", frames) || frames < 0 ||
                                       frames > 1e7 || frames != std::floor(frames)))
            return Fail("\"frames\" must be a whole number from 0");
        long done = 0;
        for (; done < static_cast<long>(frames) && !quit_ && !host_.stopRequested(); ++done)
            host_.StepFrame();
        Json out = Ok();
        // Present only when fewer frames ran than were asked for: a stop seen after 3 of 10 frames
        // answers with 3.
        if (done < static_cast<long>(frames)) out["frames"] = done;  // stopped early
        return out;
    }
    if (name == "advance") {
        double seconds = 0;
        if (!GetNumber(cmd, "seconds", seconds) || seconds < 0 || seconds > 1e5)
            return Fail("\"seconds\" must be a number from 0");
        // Rounds to the nearest whole frame: with a frame time of 0.25, 1 second is 4 frames and
        // 0.1 second is none. The answer always carries the count, as the sender gave only
        // seconds.
        long frames = std::lround(seconds / host_.frameTime());
        long done = 0;
        for (; done < frames && !host_.stopRequested(); ++done) host_.StepFrame();
        Json out = Ok();
        out["frames"] = done;
        return out;
    }
    if (name == "pointer") {
        std::string phase, space = "screen";
        double x = 0, y = 0;
        if (!GetString(cmd, "phase", phase)) return Fail("missing \"phase\"");
        PointerPhase p;
        if (phase == "down") p = PointerPhase::Down;
        else if (phase == "move") p = PointerPhase::Move;
        else if (phase == "up") p = PointerPhase::Up;
        else return Fail("\"phase\" must be down, move or up");
        if (!GetCoordinate(cmd, "x", x) || !GetCoordinate(cmd, "y", y))
            return Fail("\"x\" and \"y\" must be numbers no larger than 1e6");
        // A "space" that is present but not a string is refused instead of falling back to the
        // default "screen".
        if (cmd.contains("space") && !GetString(cmd, "space", space))
            return Fail("\"space\" must be world or screen");
        Vec2 at{static_cast<float>(x), static_cast<float>(y)};
        if (space == "world") at = host_.WorldToScreen(at);
        else if (space != "screen") return Fail("\"space\" must be world or screen");
        // The limit is tested again because the conversion can scale a point up: at 100 pixels per
        // world unit, a valid x of 50000 becomes 5000000.
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || std::fabs(at.x) > kMaxCoordinate ||
            std::fabs(at.y) > kMaxCoordinate)
            return Fail("the point is off any screen");
        host_.Pointer(p, at);
        Json out = Ok();
        // Reports the point in pixels after any conversion, so a sender using world units learns
        // where the event went.
        out["screen"] = {at.x, at.y};
        return out;
    }
    if (name == "key") {
        // A key, a wheel step or the window losing focus, latched by the next frame.
        std::string key;
        if (!GetString(cmd, "key", key)) return Fail("missing \"key\"");
        static const std::pair<const char*, Key> kKeys[] = {
            {"escape", Key::Escape}, {"space", Key::Space},   {"enter", Key::Return},
            {"left", Key::Left},     {"right", Key::Right},   {"up", Key::Up},
            {"down", Key::Down},     {"backspace", Key::Backspace}, {"delete", Key::Delete},
            {"tab", Key::Tab}};
        for (auto& [n, k] : kKeys)
            if (key == n) {
                Input::InjectKey(k);
                return Ok();
            }
        if (key == "wheelup" || key == "wheeldown") {
            // Several wheel commands before the next frame add up there, since BeginFrame sums the
            // steps.
            Input::InjectScroll(key == "wheelup" ? 1.f : -1.f);
            return Ok();
        }
        if (key == "focuslost") {
            Input::InjectFocusLost();
            return Ok();
        }
        return Fail("unknown key: " + key);
    }
    if (name == "click" || name == "find" || name == "type") {
        std::string path, error;
        if (!GetString(cmd, "path", path)) return Fail("missing \"path\"");
        if (name == "click") return host_.Click(path, error) ? Ok() : Fail(error);
        if (name == "type") {
            std::string text;
            if (!GetString(cmd, "text", text)) return Fail("missing \"text\"");
            return host_.Type(path, text, error) ? Ok() : Fail(error);
        }
        // The host adds its fields to an answer that already says ok; when it returns false, that
        // object is dropped for Fail.
        Json out = Ok();
        return host_.Find(path, out, error) ? out : Fail(error);
    }
    if (name == "state") {
        Json out = Ok();
        host_.DescribeState(out);
        return out;
    }
    if (name == "prefs.get") {
        std::string key;
        if (!GetString(cmd, "key", key)) return Fail("missing \"key\"");
        Json out = Ok();
        out["key"] = key;
        out["int"] = Prefs::GetInt(key);
        out["float"] = Prefs::GetFloat(key);
        out["string"] = Prefs::GetString(key);
        out["exists"] = Prefs::HasKey(key);
        return out;
    }
    if (name == "prefs.set") {
        std::string key;
        if (!GetString(cmd, "key", key)) return Fail("missing \"key\"");
        double d;
        std::string s;
        // The first of "int", "float" and "string" that is present decides, and the others are
        // ignored. A bad value there is an error, not a reason to try the next.
        if (cmd.contains("int")) {
            // The range is tested on the double, because casting one that does not fit an int is
            // undefined: 2147483648 is refused here. `d` is read only after GetNumber has
            // succeeded and set it.
            if (!GetNumber(cmd, "int", d) || d != std::floor(d) || d < -2147483648.0 ||
                d > 2147483647.0)
                return Fail("\"int\" must be a 32-bit whole number");
            Prefs::SetInt(key, static_cast<int>(d));
        } else if (cmd.contains("float")) {
            // 1e39 is finite as a double but above FLT_MAX, so it is refused before the cast.
            if (!GetNumber(cmd, "float", d) || std::fabs(d) > FLT_MAX)
                return Fail("\"float\" must be a finite 32-bit number");
            Prefs::SetFloat(key, static_cast<float>(d));
        } else if (cmd.contains("string")) {
            if (!GetString(cmd, "string", s)) return Fail("\"string\" must be a text");
            Prefs::SetString(key, s);
        } else {
            return Fail("give one of \"int\", \"float\" or \"string\"");
        }
        return Ok();
    }
    if (name == "prefs.pending") {
        // Changes not yet known to be in the file: 0 once the writer has caught up.
        Json out = Ok();
        Store* store = Store::Current();
        out["pending"] = store ? store->pendingCount() : 0;
        return out;
    }
    if (name == "log") {
        Json out = Ok();
        out["lines"] = Log::Take();
        return out;
    }
    if (name == "screenshot") {
        std::string file, error;
        if (!GetString(cmd, "file", file)) return Fail("missing \"file\"");
        return host_.Screenshot(file, error) ? Ok() : Fail(error);
    }
    if (name == "ad") {
        std::string action, error;
        if (!GetString(cmd, "action", action)) return Fail("missing \"action\"");
        if (action != "finish" && action != "skip" && action != "fail")
            return Fail("\"action\" must be finish, skip or fail");
        return host_.Ad(action, error) ? Ok() : Fail(error);
    }
    if (name == "quit") {
        // Only sets the flag, so Run still writes this answer before its loop condition sees it.
        quit_ = true;
        return Ok();
    }
    return Fail("unknown command: " + name);
}

void Driver::Run(int fd, std::ostream& out) {
    LineReader reader(fd, kMaxLineBytes, StopSignal::wakeFd());
    std::string line;
    while (!quit_ && !host_.stopRequested()) {
        LineReader::Result got = reader.Next(line);
        if (got == LineReader::Result::End || got == LineReader::Result::Stopped) break;
        Json answer;
        // A refused line still gets its answer, which keeps answers and commands paired for the
        // sender.
        if (got == LineReader::Result::TooLong) {
            answer = Fail("a command line is at most " + std::to_string(kMaxLineBytes) + " bytes");
        } else {
            // Blank lines get no answer; the \r covers blank lines ending in CRLF.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            answer = HandleLine(line);
        }
        // An indent of -1 keeps the answer on one line. The replace handler substitutes invalid
        // UTF-8, on which dump would otherwise throw.
        out << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        // Without the flush, a sender that waits for each answer before its next command could
        // wait for ever.
        out.flush();
        if (!out) break;  // nobody reads the answers any more
    }
}

}  // namespace eng
