// ShareSheet: shares one file with a subject and a text, the desktop way.
//
// The file is placed in the cache folder (copied there unless it already lies in it) and
// handed to the desktop's opener, xdg-open, started without a shell with the path as its
// only argument. A desktop opener takes no subject or text; they are accepted and dropped.
// The result and the chosen target reach the callback on the main thread from Poll(), which
// the scene's PlatformSystem calls every frame. Without a desktop (no DISPLAY or
// WAYLAND_DISPLAY) the share fails and says so in the log.
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace eng {

enum class ShareResult { Unknown, Shared, NotShared };

// "Unknown", "Shared", "NotShared".
const char* ShareResultName(ShareResult result);

class ShareSheet {
public:
    // target: the program that took the file (empty when nothing did).
    using Callback = std::function<void(ShareResult result, const std::string& target)>;

    static void Share(const std::string& file, const std::string& subject, const std::string& text,
                      Callback done);
    // Delivers the callbacks of shares that have finished. Never blocks.
    static void Poll();
    // Shares started whose callback has not run yet.
    static std::size_t pending();

    // The opener program, looked up on PATH unless it holds a '/'; default "xdg-open".
    // Tests put a stand-in here.
    static void SetOpener(const std::string& program);
};

}  // namespace eng
