// PngWriter: writes RGBA pixels to a PNG file (SDL_image), e.g. a screenshot for sharing.
#pragma once
#include <cstdint>
#include <string>

namespace eng {

class PngWriter {
public:
    // rgba: `height` rows of `width` pixels, top row first, 4 bytes per pixel (R, G, B, A);
    // stride is the bytes from one row to the next (0: width * 4). Without keepAlpha the file
    // holds 8-bit red, green and blue only. An existing file is replaced whole (written aside,
    // then renamed), so a reader never sees half a picture; a path that is not a regular file (a
    // device, a pipe) is refused. False, with a log line, on failure (a full disk included).
    static bool Write(const std::string& path, int width, int height, const std::uint8_t* rgba,
                      int stride = 0, bool keepAlpha = false);
};

}  // namespace eng
