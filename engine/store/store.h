// Store: the persistent key-value store of integers, floats and strings, on an SQLite file.
//
// Every value lives in an in-memory cache, so a write is visible to the next read at once. A
// write that changes a value (or its kind) marks the key; a write of the value already held
// changes nothing. At the end of every frame the StoreSystem hands the frame's changed keys to
// a writer thread (CommitInBackground: the main thread only swaps a buffer), which writes them
// in one transaction. So a crash loses at most the last frame or two and never half of one.
// Flush() waits until everything handed over is written; Close() (and the destructor) flushes
// and stops the writer.
//
// Each key holds one kind of value. A key never written reads 0, 0.0 or the empty text. A
// typed read of a key that holds another kind converts, as SQLite's own type affinity does
// ("1295" and 1295.0 read as the integer 1295, 14 reads as 14.0 or "14"); text that is not a
// number reads as the fallback. Each key's first conversion is logged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class PrefKind { None, Int, Float, String };

// Something about the store that the player should hear of (the game decides how to say it).
struct StoreReport {
    enum class Kind {
        MovedAside,  // the file was damaged or not a store: moved aside to `detail`, a new one started
        ReadOnly,    // the file is read but cannot be written: values are shown, this run's are not saved
        MemoryOnly,  // no file can be used (left untouched): values live in memory this run only
        DiskFull,    // a commit found the disk full: changes are kept and written when space returns
        WriteFailed, // a commit failed for another reason: changes are kept and retried
        WritingAgain // commits work again after DiskFull or WriteFailed
    };
    Kind kind;
    std::string path;    // the store file
    std::string detail;  // the aside path for MovedAside, else the reason in plain words
};

// A key's place in one store, for code that reads and writes the same keys again and again
// (no key text is built or looked up). Valid for the life of the store it came from; a key
// deleted keeps its place.
struct KeySlot {
    std::uint32_t index = 0;
};

class Store {
public:
    // Opens the store file, creating it (owner-only, and its folder) if missing. Never fails:
    //  - a file SQLite reports as damaged, or that is not our store, is renamed to
    //    "<path>.damaged-YYYYMMDD-HHMMSS" (the last five such files are kept) and a new store
    //    starts in its place (MovedAside);
    //  - a file that can be read but not written (read-only file, folder or mount) is read and
    //    kept read-only (ReadOnly);
    //  - a file that cannot be read (no permission) is left alone, and so is any file when the
    //    folder cannot be used: values are kept in memory only (MemoryOnly);
    //  - an empty (0-byte) file is used as a new store, with a log line.
    // Each such case writes a log line and a report.
    static std::unique_ptr<Store> Open(const std::string& path);
    // A store that lives in memory only.
    static std::unique_ptr<Store> OpenMemory();

    ~Store();  // Close()
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The store that Prefs and the StoreSystem use (not owned); null for none.
    static void SetCurrent(Store* store);
    static Store* Current();

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    PrefKind KindOf(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    std::size_t size() const;
    // Every key, in no particular order.
    std::vector<std::string> Keys() const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The same through a key's place.
    KeySlot SlotOf(std::string_view key);
    int GetInt(KeySlot slot, int fallback = 0) const;
    float GetFloat(KeySlot slot, float fallback = 0.0f) const;
    void SetInt(KeySlot slot, int value);
    void SetFloat(KeySlot slot, float value);
    // Asks the processor to start loading the slot (a hint a few steps ahead of its Get or
    // Set in a long walk; nothing changes).
    void Prefetch(KeySlot slot) const;
    // Tells stores apart (slots of one store mean nothing in another).
    std::uint64_t serial() const;

    // The end of a frame: hands the changes since the last hand-over to the writer thread and
    // returns at once.
    void CommitInBackground();
    // Hands the changes over and waits until the writer has tried to write everything handed
    // over so far. True when all of it is in the file (always true without a file).
    bool Flush();
    bool Commit() { return Flush(); }
    // Flushes, then stops the writer and closes the file; later changes stay in memory. A
    // failed last write is logged with the number of changes lost.
    void Close();

    // Keys changed and not yet known to be in the file.
    std::size_t pendingCount() const;

    // True when the values are backed by a file that accepts writes.
    bool persistent() const;
    // True when the values were read from a file that cannot be written.
    bool readOnly() const;
    const std::string& path() const;

    // What happened since the last call, oldest first (thread-safe).
    std::vector<StoreReport> TakeReports();

private:
    struct Impl;
    Store();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
