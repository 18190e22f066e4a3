// FolderLock: one program at a time on a folder. Takes an exclusive lock on "<dir>/lock" and
// writes its process id into it; the lock goes when the object does (or the process ends,
// however it ends).
#pragma once
#include <memory>
#include <string>

namespace eng {

class FolderLock {
public:
    // Null when another process holds the folder: `holder` is then its process id as written
    // in the lock file (empty if unknown), or the reason the lock could not be taken.
    static std::unique_ptr<FolderLock> Acquire(const std::string& dir, std::string& holder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace eng
