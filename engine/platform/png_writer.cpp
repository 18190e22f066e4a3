#include "engine/platform/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/platform/log.h"

namespace eng {

bool PngWriter::Write(const std::string& path, int width, int height, const std::uint8_t* rgba,
                      int stride, bool keepAlpha) {
    if (stride == 0) stride = width * 4;
    if (!rgba || width <= 0 || height <= 0 || width > 32768 || height > 32768 || stride < width * 4) {
        Log::Error("png: refused to write " + path + " (no pixels or a bad size)");
        return false;
    }
    // SDL only reads the pixels; its API is not const.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height,
                                                            32, stride, SDL_PIXELFORMAT_RGBA32);
    if (!source) {
        Log::Error("png: " + std::string(SDL_GetError()));
        return false;
    }
    SDL_Surface* image = keepAlpha ? source : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB24, 0);
    if (!image) {
        Log::Error("png: " + std::string(SDL_GetError()));
        SDL_FreeSurface(source);
        return false;
    }
    std::string aside = path + ".part" + std::to_string(getpid());
    bool ok = IMG_SavePNG(image, aside.c_str()) == 0;
    if (!ok) Log::Error("png: cannot write " + path + ": " + SDL_GetError());
    if (image != source) SDL_FreeSurface(image);
    SDL_FreeSurface(source);
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(aside, path, ec);
        if (ec) {
            Log::Error("png: cannot write " + path + ": " + ec.message());
            ok = false;
        }
    }
    if (!ok) std::remove(aside.c_str());
    return ok;
}

}  // namespace eng
