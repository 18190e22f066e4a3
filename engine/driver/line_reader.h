// LineReader: reads newline-ended lines from a file descriptor with a bound on each line's
// length, in time linear in the bytes read. While it waits for input it also watches a wake
// descriptor (StopSignal::wakeFd()), so a stop request ends the wait at once.
#pragma once
#include <cstddef>
#include <string>

namespace eng {

class LineReader {
public:
    enum class Result {
        Line,     // `line` holds the next line, without its newline
        TooLong,  // a line longer than the bound was skipped whole
        End,      // end of input (or a read error)
        Stopped,  // the wake descriptor turned readable
    };

    LineReader(int fd, std::size_t maxLine, int wakeFd = -1)
        : fd_(fd), wakeFd_(wakeFd), maxLine_(maxLine) {}

    Result Next(std::string& line);

private:
    bool Fill();  // false at the end of input or when woken

    int fd_;
    int wakeFd_;
    std::size_t maxLine_;
    std::string buf_;
    std::size_t start_ = 0;    // first byte of the current line in buf_
    std::size_t scanned_ = 0;  // bytes of the current line already searched for a newline
    bool skipping_ = false;    // inside a line that is already too long
    bool end_ = false;
    bool woken_ = false;
};

}  // namespace eng
