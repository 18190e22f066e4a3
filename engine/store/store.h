// Store: the persistent key-value store of integers, floats and strings, on an SQLite file.
//
// Every value lives in an in-memory cache, so a write is visible to the next read at once.
// Changed keys are remembered and written to the file by Commit() in one transaction: the
// StoreSystem commits at the end of every frame and the destructor commits at exit, so a crash
// loses at most the last frame and never half of one.
//
// Each key holds one kind of value. A key never written reads 0, 0.0 or the empty text, and so
// does a typed read of a key that holds another kind (GetInt of a string key gives 0).
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

enum class PrefKind { None, Int, Float, String };

class Store {
public:
    // Opens the store file, creating it (and its folder) if missing. Never fails: a damaged or
    // unreadable file (not a database, foreign or newer layout, failed integrity check) is
    // renamed to "<path>.damaged-YYYYMMDD-HHMMSS" and an empty store starts in its place; when
    // no file can be used at all the store keeps its values in memory only (persistent() is
    // false). Every such case writes a log line.
    static std::unique_ptr<Store> Open(const std::string& path);
    // A store that lives in memory only.
    static std::unique_ptr<Store> OpenMemory();

    ~Store();  // commits what is pending; stops being current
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

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last commit in one transaction. On failure nothing of it
    // reaches the file, the changes stay pending for the next commit and the first failure in
    // a row is logged. Returns false only when the file could not be written.
    bool Commit();
    // Keys changed since the last successful commit.
    std::size_t pendingCount() const;

    // True when the values are backed by a file that accepts writes.
    bool persistent() const;
    const std::string& path() const;

private:
    struct Impl;
    Store();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
