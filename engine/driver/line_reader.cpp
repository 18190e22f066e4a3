/*
 * Cuts a descriptor's byte stream into lines. Next searches buf_ for a newline and calls Fill for
 * another chunk when there is none; Fill sleeps in poll until there is data, an end or a wake.
 * Used lines are passed by moving start_, and their bytes are erased at the next read.
 */
#include "engine/driver/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace eng {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

bool LineReader::Fill() {
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        int n = poll(fds, wakeFd_ >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR) continue;  // a signal: the wake descriptor tells if it was a stop
            end_ = true;
            return false;
        }
        // Tested before the data, so a stop wins when both are ready.
        if (wakeFd_ >= 0 && (fds[1].revents & POLLIN)) {
            woken_ = true;
            return false;
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
        // Drop what earlier lines used before the buffer grows.
        if (start_ > 0) {
            buf_.erase(0, start_);
            start_ = 0;
        }
        std::size_t had = buf_.size();
        buf_.resize(had + kChunk);
        ssize_t got = read(fd_, buf_.data() + had, kChunk);
        // Trims the buffer back to what was really read, also after an error.
        buf_.resize(had + (got > 0 ? static_cast<std::size_t>(got) : 0));
        if (got > 0) return true;
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        end_ = true;
        return false;
    }
}

LineReader::Result LineReader::Next(std::string& line) {
    for (;;) {
        if (woken_) return Result::Stopped;
        // Resumes after the bytes already searched, which keeps the work linear for a line
        // arriving in many chunks.
        std::size_t from = start_ + scanned_;
        std::size_t nl = buf_.find('\n', from);
        if (nl != std::string::npos) {
            std::size_t length = nl - start_;
            bool tooLong = skipping_ || length > maxLine_;
            if (!tooLong) line.assign(buf_, start_, length);
            start_ = nl + 1;
            scanned_ = 0;
            skipping_ = false;
            return tooLong ? Result::TooLong : Result::Line;
        }
        scanned_ = buf_.size() - start_;
        // With a bound of 10, ten bytes without a newline are kept and eleven are dropped.
        if (scanned_ > maxLine_) {
            // No need to keep a line that will be refused: remember that and drop its bytes.
            skipping_ = true;
            buf_.clear();
            start_ = scanned_ = 0;
        }
        if (end_ || !Fill()) {
            if (woken_) return Result::Stopped;
            // Input ended inside an over-long line: it is reported once, and the next call returns
            // End.
            if (skipping_) {
                skipping_ = false;
                return Result::TooLong;
            }
            if (start_ < buf_.size()) {  // a last line without a newline
                line.assign(buf_, start_, std::string::npos);
                buf_.clear();
                start_ = scanned_ = 0;
                return line.size() > maxLine_ ? Result::TooLong : Result::Line;
            }
            return Result::End;
        }
    }
}

}  // namespace eng
