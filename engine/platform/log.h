// The debug log: plain lines to standard error and to a log file in the data folder.
// Every line is also kept until someone takes it (the driver's "log" command, tests).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    // A plain line, as the game writes them ("HandleAdLoaded event received").
    static void Line(std::string_view text);
    static void Info(std::string_view text) { Line(text); }
    static void Warn(std::string_view text);
    static void Error(std::string_view text);

    // Also append every line to this file (opened in append mode); empty path closes it.
    static void SetFile(const std::string& path);
    // Silences standard error (the lines are still kept and written to the file).
    static void SetEcho(bool echo);
    // The lines written since the last call, oldest first.
    static std::vector<std::string> Take();
    // True if some line kept since the last Take contains the text (for tests).
    static bool Contains(std::string_view text);
};

}  // namespace eng
