/*
 * Turns the command line into an Options value, or into an error text and no value. ParseOptions
 * walks the arguments once, lets options that need a value take the next argument, and checks
 * numbers through ParseNumber and ParseFloat. When the walk is done it looks at the names that
 * were given and rejects those whose partner option or value is missing. Nothing is printed here:
 * the caller shows the error together with Usage.
 */
#include "app/options.h"

#include <charconv>
#include <set>

namespace app {

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    // from_chars takes no leading space or plus sign and reports overflow as an error. The end
    // test refuses leftovers, so "12abc" fails, and so does an empty text. For an unsigned type a
    // minus sign is refused too.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(const std::string& s, float& out) {
    // stof throws when there is no number or it is out of range, and both become false. It also
    // stops quietly at the first foreign character, so used has to reach the end: "0.1s" is
    // refused.
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

// Has to be kept in step with ParseOptions by hand: an option works only if the chain there knows
// it, and the defaults quoted here are plain text.
const char* Usage() {
    return "Usage: rowbreaker [options]\n"
           "  --headless            no window; JSON-line driver commands on standard input\n"
           "  --script FILE         read the driver's commands from FILE (headless, or in a window)\n"
           "  --frame-time S        with --headless: seconds per frame (default 1/60)\n"
           "  --start MODE          start at once: classic, level:N, 100balls or showcase\n"
           "                        (showcase: a level board holding every board item)\n"
           "  --autoplay            a bot aims and fires every turn\n"
           "  --turns N             with --autoplay: stop after N turns and print a summary\n"
           "  --seed N              seed of the random source\n"
           "  --data-dir DIR        where the store and the log live\n"
           "  --clock TIME          fixed local time, e.g. 2026-12-23T10:00:00+07:00\n"
           "  --config FILE         JSON settings (server address, links, ad ids)\n"
           "  --size WxH            window or offscreen size in pixels (default 540x960)\n"
           "  --demo                the engine's demo scene instead of the game\n"
           "  --check-levels        play every catalogue level with the bot and report\n"
           "  --check-only A[-B]    with --check-levels: only these catalogue indexes\n"
           "  --check-out FILE      with --check-levels: also write the report (Markdown)\n"
           "  --help                this text\n";
}

// The error must come in empty, because the end of the function takes any text in it as a failure.
// When an option is repeated with a new value, the later one replaces the earlier.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Only names reach this set; the values are stepped over below, so a file called "--turns"
        // is not mistaken for the option.
        seen.insert(a);
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moves the loop's own index, so the value is not read again as an option. The next
            // argument is taken whatever it looks like.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--demo") o.demo = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--check-levels") o.checkLevels = true;
        else if (a == "--check-only") { if (!value(o.checkOnly)) return std::nullopt; }
        else if (a == "--check-out") { if (!value(o.checkOut)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (a == "--clock") { if (!value(o.clock)) return std::nullopt; }
        else if (a == "--config") { if (!value(o.config)) return std::nullopt; }
        else if (a == "--frame-time") {
            if (!value(v)) return std::nullopt;
            // Written as a negated range so that NaN, which stof accepts and which fails both
            // comparisons, is refused as well.
            if (!ParseFloat(v, o.frameTime) || !(o.frameTime > 0 && o.frameTime <= 0.25f)) {
                error = "--frame-time takes seconds between 0 and 0.25";
                return std::nullopt;
            }
        } else if (a == "--start") {
            if (!value(o.start)) return std::nullopt;
            int n = 0;
            // "level:12" starts with the prefix, and the rest, from character 6, parses to 12.
            // "level:" and "level:-1" are refused. The number is only tested here; the whole text
            // is what goes on in o.start, and whether such a level exists is not checked.
            bool level = o.start.rfind("level:", 0) == 0 && ParseNumber(o.start.substr(6), n) && n >= 0;
            if (o.start != "classic" && o.start != "100balls" && o.start != "showcase" && !level) {
                error = "--start takes classic, level:N, 100balls or showcase";
                return std::nullopt;
            }
        } else if (a == "--turns") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.turns) || o.turns < 0) {
                error = "--turns takes a whole number";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            std::uint64_t s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed takes a whole number";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            // "540x960" splits at the first x into 540 and 960; "540x960x2" fails because "960x2"
            // is not a whole number. Each side may run from 64 to 8192, both included.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 8192 || o.height > 8192) {
                error = "--size takes WxH, e.g. 540x960";
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + a;
            return std::nullopt;
        }
    }
    // Options that would otherwise be given and then silently do nothing.
    auto given = [&](const char* name) { return seen.count(name) > 0; };
    // Checked after the loop, so the order on the command line does not matter: "--turns 5
    // --headless --autoplay" passes. An empty file or folder is refused because main takes an
    // empty text as the option not being given. Only the first problem found is reported.
    if (given("--data-dir") && o.dataDir.empty()) error = "--data-dir needs a folder";
    else if (given("--config") && o.config.empty()) error = "--config needs a file";
    else if (given("--script") && o.script.empty()) error = "--script needs a file";
    else if (given("--frame-time") && !o.headless)
        error = "--frame-time needs --headless (a window runs at the display's pace)";
    else if (given("--turns") && (!o.autoplay || !o.headless))
        error = "--turns needs --headless and --autoplay (it ends a bot's run after N turns)";
    if (!error.empty()) return std::nullopt;
    return o;
}

}  // namespace app
