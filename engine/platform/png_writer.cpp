/*
 * Turns raw pixels into a PNG file in two stages: the picture is first encoded into memory through
 * a home-made SDL stream, then the bytes are saved under a temporary name and renamed into place.
 * The disk is not touched until the encoding has succeeded. Each failing stage logs its own reason
 * and makes the whole write return false.
 */
#include "engine/platform/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform/log.h"

namespace eng {

namespace {

// An SDL stream that appends to a byte vector, so the picture is encoded in memory and the
// file is written by code that checks every write.
struct Sink {
    // Borrowed from the caller of Encode; it must outlive the stream.
    std::vector<std::uint8_t>* bytes;
    // The next write position, which a seek can put before or beyond the end of the bytes.
    std::size_t at = 0;
};

Sink* SinkOf(SDL_RWops* rw) { return static_cast<Sink*>(rw->hidden.unknown.data1); }

Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(SinkOf(rw)->bytes->size()); }

Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sink* s = SinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(s->at)
                                          : static_cast<Sint64>(s->bytes->size());
    // A seek to before the start is refused and leaves the position as it was.
    if (base + offset < 0) return -1;
    s->at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(s->at);
}

// The stream is for writing only, so a read reports that nothing was read.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    Sink* s = SinkOf(rw);
    std::size_t n = size * count;
    // Grows only when the write runs past the end: with 100 bytes held, 20 bytes at 90 make it
    // 110, while 20 bytes at 10 overwrite in place.
    if (s->bytes->size() < s->at + n) s->bytes->resize(s->at + n);
    std::memcpy(s->bytes->data() + s->at, data, n);
    s->at += n;
    return count;
}

int SinkClose(SDL_RWops* rw) {
    // Frees only the stream object; the sink is a local of Encode and the bytes belong to its
    // caller.
    SDL_FreeRW(rw);
    return 0;
}

bool Encode(SDL_Surface* image, std::vector<std::uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return false;
    Sink sink{&out};
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    // The last argument makes SDL_image close the stream, which runs SinkClose, so rw must not be
    // used or freed afterwards.
    bool ok = IMG_SavePNG_RW(image, rw, 1) == 0 && !out.empty();
    if (!ok) Log::Error(std::string("png: cannot encode the picture: ") + IMG_GetError());
    return ok;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes, std::string& why) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // One write may take only part of the bytes, so the loop goes on from where it stopped.
        // Zero counts as a failure, or the loop could spin forever.
        if (n <= 0) {
            why = n < 0 ? std::strerror(errno) : "nothing written";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Writes the bytes aside and renames them over the path, so the file is whole or untouched.
bool Save(const std::string& path, const std::vector<std::uint8_t>& png) {
    std::string why;
    struct stat st {};
    // A path that does not exist yet makes stat fail and is let through.
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Log::Error("png: cannot write " + path + ": not a regular file");
        return false;
    }
    // Beside the target, so the rename stays on one file system; the process id keeps two running
    // games from sharing the name.
    std::string aside = path + ".part" + std::to_string(getpid());
    int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool ok = fd >= 0;
    if (!ok) why = std::strerror(errno);
    ok = ok && WriteAll(fd, png, why);
    // Some file systems report a failed write only on close. An earlier reason is kept, because
    // this one is stored only while all went well.
    if (fd >= 0 && close(fd) != 0 && ok) {
        why = std::strerror(errno);
        ok = false;
    }
    if (ok && std::rename(aside.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        Log::Error("png: cannot write " + path + ": " + why);
        // Removes the partial file only if this call managed to open it.
        if (fd >= 0) unlink(aside.c_str());
    }
    return ok;
}

}  // namespace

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
    // With keepAlpha both names mean the same surface, which is why the clean-up compares them
    // before freeing.
    SDL_Surface* image = keepAlpha ? source : SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGB24, 0);
    if (!image) {
        Log::Error("png: " + std::string(SDL_GetError()));
        SDL_FreeSurface(source);
        return false;
    }
    std::vector<std::uint8_t> png;
    bool ok = Encode(image, png);
    if (image != source) SDL_FreeSurface(image);
    // The surface only borrowed the caller's pixels, so they are left alone.
    SDL_FreeSurface(source);
    return ok && Save(path, png);
}

}  // namespace eng
