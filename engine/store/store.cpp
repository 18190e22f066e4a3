#include "engine/store/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>

#include "engine/platform/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Layout version kept in the file's user_version; anything else is not ours.
constexpr int kLayoutVersion = 1;
// How long a statement waits for another connection's write lock. The writer thread waits
// this long at most; a commit that finds the file busy is simply retried.
constexpr int kBusyTimeoutMs = 250;
// Log pages after which the checkpointer folds the write-ahead log back into the file.
constexpr int kCheckpointPages = 1000;
// How many files moved aside are kept beside the store.
constexpr std::size_t kKeptAside = 5;
// Retry delays of a failing writer: from the first to the longest.
constexpr auto kFirstRetry = std::chrono::milliseconds(50);
constexpr auto kLongestRetry = std::chrono::milliseconds(2000);

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Value = std::variant<int, float, std::string>;
using Loaded = std::vector<std::pair<std::string, Value>>;
// A change: the key and its new value, or its deletion. The key text is the store's own (a
// key's slot never moves nor changes its text), so a change copies no text; a text value is
// kept in its batch's list of texts. Sixteen bytes, so that a row step's thousands of changes
// are handed over quickly.
struct Change {
    enum Kind : std::uint8_t { kInt, kFloat, kText, kDeleted };
    const std::string* key;
    Kind kind;
    union {
        int i;
        float f;
        std::uint32_t text;  // index in the batch's texts
    } value;
};
static_assert(sizeof(Change) == 16);

// The changes of one or more frames, in the order made (a later change of a key wins).
struct Batch {
    bool clearAll = false;  // everything stored before these changes goes
    std::vector<Change> changes;
    std::vector<std::string> texts;

    bool empty() const { return !clearAll && changes.empty(); }
    std::size_t size() const { return changes.size() + (clearAll ? 1 : 0); }
    // Takes the changes of a later batch after these.
    void Absorb(Batch&& later) {
        if (later.clearAll || empty()) {
            std::swap(*this, later);
            later = Batch{};
            return;
        }
        // Grows geometrically: while the writer is busy the inbox takes a frame at a time.
        const auto offset = static_cast<std::uint32_t>(texts.size());
        changes.reserve(changes.size() + later.changes.size());
        for (Change c : later.changes) {
            if (c.kind == Change::kText) c.value.text += offset;
            changes.push_back(c);
        }
        texts.insert(texts.end(), std::make_move_iterator(later.texts.begin()),
                     std::make_move_iterator(later.texts.end()));
        later = Batch{};
    }
};

Store* gCurrent = nullptr;
std::atomic<std::uint64_t> gSerial{0};

enum class ConnectResult { Ok, Damaged, Unavailable };

// Result codes that say the file itself is damaged or not a database (as opposed to locked,
// unreadable, full or out of memory).
bool MeansDamaged(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Keeps the newest kKeptAside files moved aside from this store (with their side files).
void PruneAside(const std::string& path) {
    const fs::path p(path);
    const std::string prefix = p.filename().string() + ".damaged-";
    struct Aside {
        std::string stamp;
        long n;
        fs::path file;
    };
    std::vector<Aside> found;
    std::error_code ec;
    for (auto it = fs::directory_iterator(p.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        if (std::any_of(std::begin(kSideFiles), std::end(kSideFiles),
                        [&](const char* side) { return EndsWith(name, side); }))
            continue;
        std::string rest = name.substr(prefix.size());  // YYYYMMDD-HHMMSS[-n]
        if (rest.size() < 15) continue;
        long n = 1;
        if (rest.size() > 16 && rest[15] == '-') n = std::strtol(rest.c_str() + 16, nullptr, 10);
        found.push_back({rest.substr(0, 15), n, it->path()});
    }
    if (found.size() <= kKeptAside) return;
    std::sort(found.begin(), found.end(),
              [](const Aside& a, const Aside& b) { return std::tie(a.stamp, a.n) < std::tie(b.stamp, b.n); });
    for (std::size_t i = 0; i + kKeptAside < found.size(); ++i) {
        fs::remove(found[i].file, ec);
        for (const char* side : kSideFiles) fs::remove(found[i].file.string() + side, ec);
        Log::Line("store: removed the old damaged copy " + found[i].file.string());
    }
}

// Renames the file and its SQLite side files to "<path>.damaged-<time>[-n]".
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    std::string base = path + ".damaged-" + Timestamp();
    std::error_code ec;
    // After the newest of this second (so that the names keep their order even when older
    // ones have been removed): base, base-2, base-3 ...
    long last = 0;
    const std::string baseName = fs::path(base).filename().string();
    for (auto it = fs::directory_iterator(fs::path(base).parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(baseName, 0) != 0) continue;
        std::string rest = name.substr(baseName.size());
        if (rest.empty() || rest[0] != '-' || rest.size() < 2 || !std::isdigit(static_cast<unsigned char>(rest[1])))
            last = std::max(last, 1L);
        else
            last = std::max(last, std::strtol(rest.c_str() + 1, nullptr, 10));
    }
    aside = last == 0 ? base : base + "-" + std::to_string(last + 1);
    if (fs::exists(aside, ec)) {
        error = "no free name beside it";
        return false;
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // A write-ahead log left beside a damaged file belongs to it: replayed into the fresh
    // store it would bring the old pages back.
    for (const char* side : kSideFiles) {
        if (fs::exists(path + side, ec)) {
            fs::rename(path + side, aside + side, ec);
            if (ec) Log::Error("store: could not move " + path + side + " aside: " + ec.message());
        }
    }
    PruneAside(path);
    return true;
}

// A path as an SQLite URI ("file:" and the path, with the characters a URI reserves escaped).
std::string FileUri(const std::string& path) {
    std::string out = "file:";
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A number written as text, read as SQLite reads numeric text: optional surrounding spaces, a
// decimal integer or real (no hex, no "inf" or "nan").
std::optional<std::variant<long long, double>> ParseNumber(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::string_view body = text;
    if (body.front() == '+') body.remove_prefix(1);
    if (body.empty()) return std::nullopt;
    for (char c : body)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E' || c == '-' ||
              c == '+'))
            return std::nullopt;
    long long i = 0;
    auto [iend, ierr] = std::from_chars(body.data(), body.data() + body.size(), i);
    if (ierr == std::errc() && iend == body.data() + body.size()) return i;
    double d = 0;
    auto [dend, derr] = std::from_chars(body.data(), body.data() + body.size(), d);
    if ((derr == std::errc() || derr == std::errc::result_out_of_range) && dend == body.data() + body.size())
        return d;
    return std::nullopt;
}

int SaturateToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> RealToInt(double d) {
    if (std::isnan(d)) return std::nullopt;
    if (d >= 2147483647.0) return std::numeric_limits<int>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(std::trunc(d));
}

std::string RealText(float d) {
    char buf[64];
    auto [end, err] = std::to_chars(buf, buf + sizeof buf, d);
    std::string s(buf, err == std::errc() ? end : buf);
    if (std::isfinite(d) && s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

std::string Describe(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return "the integer " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return "the real " + RealText(*f);
    return "the text '" + std::get<std::string>(v).substr(0, 40) + "'";
}

}  // namespace

struct Store::Impl {
    std::string path;
    // The values (main thread): one slot per key ever seen, found by key through the index
    // (whose views point into the key texts, which never move). A slot's state is a cell of
    // eight bytes in one flat array, so that a walk over thousands of keys (a row step late
    // in a long game) stays within a few pages of memory instead of one per key; the few
    // text values are kept beside the cells.
    struct Cell {
        std::uint8_t kind = 0;  // the Value alternative held: 0 integer, 1 real, 2 text
        bool present = false;
        bool dirty = false;  // changed since the last hand-over
        union {
            int i;
            float f;
        } number{};
    };
    static_assert(sizeof(Cell) == 8);
    std::vector<Cell> cells;
    std::deque<std::string> keys;                          // by slot
    std::unordered_map<std::uint32_t, std::string> texts;  // the text values, by slot
    std::unordered_map<std::string_view, std::uint32_t> index;
    std::size_t presentCount = 0;
    std::vector<std::uint32_t> dirtyList;
    bool clearPending = false;
    std::uint64_t serial = 0;
    bool writable = false;
    bool readOnly = false;
    mutable std::unordered_set<std::string, StringHash, std::equal_to<>> convertedLogged;

    // The file connection: used by the opening thread until the writer starts, then only by
    // the writer, then again by Close() after the writer has stopped.
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    // Shared with the writer thread, under mu.
    std::mutex mu;
    std::condition_variable wake;  // to the writer: work, a flush or the stop
    std::condition_variable done;  // from the writer: an attempt ended
    Batch inbox;                   // handed over, not yet taken by the writer
    std::vector<Change> spare;     // an empty buffer the writer has finished with
    std::uint64_t handed = 0;      // hand-overs so far
    std::uint64_t attempted = 0;   // the last hand-over that a finished attempt covered
    std::uint64_t committed = 0;   // the last hand-over known to be in the file
    std::uint64_t attempts = 0;    // attempts finished so far
    std::size_t inFlight = 0;      // changes the writer holds and has not written
    bool flushNow = false;
    bool stop = false;
    std::vector<StoreReport> reports;
    std::thread writer;

    // The checkpointer: folds the log back into the file on a connection of its own, so that
    // the writer's commits never wait for it (and its disk syncs).
    std::thread checkpointer;
    std::mutex ckMu;
    std::condition_variable ckWake;
    bool ckWanted = false;
    bool ckStop = false;

    ~Impl() { CloseDb(); }

    void Report(StoreReport::Kind kind, std::string detail) {
        std::lock_guard lock(reportMu);
        reports.push_back({kind, path, std::move(detail)});
    }
    std::mutex reportMu;

    // keepLog: leave a write-ahead log as it is, so a file about to be moved aside keeps
    // exactly the bytes it had.
    void CloseDb(bool keepLog = false) {
        if (db && keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        for (sqlite3_stmt** st : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Error(int rc) const {
        if (db && sqlite3_errcode(db) != SQLITE_OK) return sqlite3_errmsg(db);
        return sqlite3_errstr(rc);
    }

    // ---- values (main thread) ----

    static constexpr std::uint32_t kNone = ~std::uint32_t{0};

    // The slot of a key that holds a value, or kNone.
    std::uint32_t Find(std::string_view key) const {
        auto it = index.find(key);
        if (it == index.end() || !cells[it->second].present) return kNone;
        return it->second;
    }

    std::uint32_t SlotOf(std::string_view key) {
        auto it = index.find(key);
        if (it != index.end()) return it->second;
        const auto i = static_cast<std::uint32_t>(cells.size());
        keys.emplace_back(key);
        cells.emplace_back();
        index.emplace(keys.back(), i);
        return i;
    }

    // The value slot i holds (it must hold one).
    Value ValueOf(std::uint32_t i) const {
        const Cell& c = cells[i];
        if (c.kind == 0) return c.number.i;
        if (c.kind == 1) return c.number.f;
        auto it = texts.find(i);
        return it == texts.end() ? std::string() : it->second;
    }

    void MarkDirty(std::uint32_t i) {
        Cell& c = cells[i];
        if (!writable || c.dirty) return;
        c.dirty = true;
        dirtyList.push_back(i);
    }

    // The value a write leaves in slot i; writing the value a slot holds is no change (-0.0
    // differs from 0.0; a NaN equals itself).
    void Put(std::uint32_t i, const Value& v) {
        if (auto* n = std::get_if<int>(&v)) return PutInt(i, *n);
        if (auto* f = std::get_if<float>(&v)) return PutFloat(i, *f);
        PutText(i, std::get<std::string>(v));
    }
    void PutInt(std::uint32_t i, int v) {
        const Cell& c = cells[i];
        if (c.present && c.kind == 0 && c.number.i == v) return;
        Hold(i, 0).number.i = v;
    }
    void PutFloat(std::uint32_t i, float v) {
        const Cell& c = cells[i];
        if (c.present && c.kind == 1 && std::memcmp(&c.number.f, &v, sizeof v) == 0) return;
        Hold(i, 1).number.f = v;
    }
    void PutText(std::uint32_t i, std::string_view v) {
        const Cell& c = cells[i];
        if (c.present && c.kind == 2) {
            auto it = texts.find(i);
            if (it != texts.end() && it->second == v) return;
        }
        Hold(i, 2).number.i = 0;
        texts[i] = v;
    }
    // Slot i takes a new value of this kind (its number or text is set by the caller).
    Cell& Hold(std::uint32_t i, std::uint8_t kind) {
        Cell& c = cells[i];
        if (c.kind == 2 && kind != 2) texts.erase(i);
        c.kind = kind;
        if (!c.present) ++presentCount;
        c.present = true;
        MarkDirty(i);
        return c;
    }

    void Erase(std::string_view key) {
        const std::uint32_t i = Find(key);
        if (i == kNone) return;
        cells[i].present = false;
        texts.erase(i);
        --presentCount;
        MarkDirty(i);
    }

    void DropPending() {
        for (std::uint32_t i : dirtyList) cells[i].dirty = false;
        dirtyList.clear();
        clearPending = false;
    }

    void LogConversion(std::string_view key, const Value& from, const std::string& to) const {
        if (convertedLogged.contains(key)) return;
        convertedLogged.emplace(key);
        Log::Warn("store: \"" + std::string(key) + "\" holds " + Describe(from) + "; read as " + to);
    }

    // ---- the file ----

    int QueryOne(const char* sql, std::string* out) { return QueryOne(db, sql, out); }
    static int QueryOne(sqlite3* db, const char* sql, std::string* out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                if (out) {
                    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                    *out = text ? text : "";
                }
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                if (out) out->clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(st);
        return rc;
    }

    int Prepare(const char* sql, sqlite3_stmt** st) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    }

    // Steps a prepared statement to its end and makes it ready for the next use.
    int Run(sqlite3_stmt* st) {
        errno = 0;
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) stepErrno = errno;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    // Opens and checks the file, creates the layout in an empty one and loads every value.
    // forWriting false opens it read-only.
    ConnectResult Connect(bool forWriting, std::string& reason) {
        auto fail = [&](int rc, const std::string& what) {
            reason = what + ": " + Error(rc);
            bool isDamaged = MeansDamaged(rc);
            CloseDb(isDamaged);
            return isDamaged ? ConnectResult::Damaged : ConnectResult::Unavailable;
        };
        auto damaged = [&](const std::string& what) {
            reason = what;
            CloseDb(true);
            return ConnectResult::Damaged;
        };

        int flags = (forWriting ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open the file");
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        bool readOnlyDb = sqlite3_db_readonly(db, "main") == 1;

        std::string check;
        rc = QueryOne("PRAGMA quick_check(1)", &check);
        if (rc != SQLITE_OK && !forWriting && !MeansDamaged(rc)) {
            // A file in write-ahead-log mode in a folder we may not write: its shared-memory
            // index cannot be made. Read the file as it stands instead.
            CloseDb();
            rc = sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
            if (rc != SQLITE_OK) return fail(rc, "cannot open the file");
            sqlite3_extended_result_codes(db, 1);
            Log::Warn("store: " + path + " read without its write-ahead log (the folder is read-only)");
            rc = QueryOne("PRAGMA quick_check(1)", &check);
        }
        if (rc != SQLITE_OK) return fail(rc, "cannot read the file");
        if (check != "ok") return damaged("integrity check failed: " + check);

        std::string version, objects;
        rc = QueryOne("PRAGMA user_version", &version);
        if (rc == SQLITE_OK) rc = QueryOne("SELECT count(*) FROM sqlite_schema", &objects);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the layout");
        bool empty = version == "0" && objects == "0";
        // Nothing is changed in a file until it is known to be ours (or empty).
        if (!empty && version != std::to_string(kLayoutVersion))
            return damaged(version == "0" ? "not a store file" : "unknown layout version " + version);
        if (!empty && !HasOurColumns(rc)) {
            if (rc != SQLITE_OK) return fail(rc, "cannot read the layout");
            return damaged("unexpected table layout");
        }
        if (forWriting && readOnlyDb) {
            reason = "the file cannot be written";
            CloseDb();
            return ConnectResult::Unavailable;
        }

        if (forWriting) {
            // Write-ahead log with synchronous=NORMAL: a committed transaction survives the
            // process being killed at any moment, a power cut can at worst take back the last
            // commits, and the file never holds half a transaction.
            std::string mode;
            rc = QueryOne("PRAGMA journal_mode=WAL", &mode);
            if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
            if (mode != "wal")
                Log::Warn("store: write-ahead log unavailable for " + path + ", using " + mode);
            rc = QueryOne("PRAGMA synchronous=NORMAL", nullptr);
            if (rc != SQLITE_OK) return fail(rc, "cannot set the sync mode");
            // Also for a file that has its layout: the first write of a run starts a new log
            // (and waits for the disk), better here than in the first frame's commit.
            {
                rc = sqlite3_exec(db,
                                  "BEGIN IMMEDIATE;"
                                  "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY)"
                                  " STRICT, WITHOUT ROWID;"
                                  "PRAGMA user_version=1;"
                                  "COMMIT;",
                                  nullptr, nullptr, nullptr);
                if (rc != SQLITE_OK) {
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                    return fail(rc, empty ? "cannot create the layout" : "cannot write the file");
                }
            }
        }

        Loaded loaded;
        if (!empty) {
            rc = Load(loaded);
            if (rc != SQLITE_OK) return fail(rc, "cannot read the values");
        }

        if (forWriting) {
            const std::pair<const char*, sqlite3_stmt**> statements[] = {
                {"BEGIN IMMEDIATE", &begin},
                {"COMMIT", &commit},
                {"ROLLBACK", &rollback},
                {"INSERT INTO prefs(key, value) VALUES(?1, ?2)"
                 " ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 &upsert},
                {"DELETE FROM prefs WHERE key = ?1", &erase},
                {"DELETE FROM prefs", &eraseAll},
            };
            for (auto& [sql, st] : statements) {
                rc = Prepare(sql, st);
                if (rc != SQLITE_OK) return fail(rc, "cannot prepare the statements");
            }
        } else {
            CloseDb();  // everything is read; nothing will be written
        }
        for (auto& [key, v] : loaded) Put(SlotOf(key), v);
        writable = forWriting;
        readOnly = !forWriting;
        return ConnectResult::Ok;
    }

    bool HasOurColumns(int& rc) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
        std::vector<std::pair<std::string, int>> columns;  // name, primary-key position
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            columns.emplace_back(name ? name : "", sqlite3_column_int(st, 5));
            rc = SQLITE_OK;
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(st);
        return rc == SQLITE_OK && columns.size() == 2 && columns[0] == std::pair<std::string, int>("key", 1) &&
               columns[1] == std::pair<std::string, int>("value", 0);
    }

    int Load(Loaded& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            switch (sqlite3_column_type(st, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(st, 1);
                    int i = SaturateToInt(v);
                    if (i != v)
                        Log::Warn("store: \"" + key + "\" holds " + std::to_string(v) +
                                  ", beyond a 32-bit integer; read as " + std::to_string(i));
                    out.emplace_back(std::move(key), i);
                    break;
                }
                case SQLITE_FLOAT:
                    out.emplace_back(std::move(key), static_cast<float>(sqlite3_column_double(st, 1)));
                    break;
                case SQLITE_NULL:  // SQLite keeps a NaN as NULL
                    out.emplace_back(std::move(key), std::numeric_limits<float>::quiet_NaN());
                    break;
                case SQLITE_TEXT: {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    out.emplace_back(std::move(key),
                                std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 1))));
                    break;
                }
                default:
                    Log::Warn("store: skipped \"" + key + "\": not an integer, float or text");
                    break;
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(st);
        return rc;
    }

    int Bind(sqlite3_stmt* st, int index, std::string_view text) {
        return sqlite3_bind_text64(st, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }

    int WriteChange(const Change& change, const std::vector<std::string>& texts) {
        const std::string& key = *change.key;
        if (change.kind == Change::kDeleted) {
            int rc = Bind(erase, 1, key);
            return rc == SQLITE_OK ? Run(erase) : rc;
        }
        int rc = Bind(upsert, 1, key);
        if (rc != SQLITE_OK) return rc;
        if (change.kind == Change::kInt)
            rc = sqlite3_bind_int64(upsert, 2, change.value.i);
        else if (change.kind == Change::kFloat)
            rc = sqlite3_bind_double(upsert, 2, static_cast<double>(change.value.f));
        else
            rc = Bind(upsert, 2, texts[change.value.text]);
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(upsert);
            return rc;
        }
        return Run(upsert);
    }

    // Writes a batch in one transaction; on failure nothing of it reaches the file.
    int WriteBatch(const Batch& batch) {
        int rc = Run(begin);
        if (rc == SQLITE_OK && batch.clearAll) rc = Run(eraseAll);
        for (auto it = batch.changes.begin(); rc == SQLITE_OK && it != batch.changes.end(); ++it)
            rc = WriteChange(*it, batch.texts);
        if (rc == SQLITE_OK) rc = Run(commit);
        // The system's own error, as SQLite kept it or as the failed step left it.
        lastErrno = rc == SQLITE_OK ? 0 : sqlite3_system_errno(db) ? sqlite3_system_errno(db) : stepErrno;
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) Run(rollback);
        return rc;
    }

    int stepErrno = 0;  // errno after the last failed step
    int lastErrno = 0;  // the system's error of the last failed write (writer thread)
    bool DiskFull(int rc) const {
        if ((rc & 0xff) == SQLITE_FULL) return true;
        if ((rc & 0xff) != SQLITE_IOERR) return false;
        return lastErrno == ENOSPC || lastErrno == EFBIG || lastErrno == EDQUOT;
    }

    // ---- the writer thread ----

    void StartWriter() {
        // The writer's commits do not checkpoint; the log size after each commit says when
        // the checkpointer should.
        sqlite3_wal_autocheckpoint(db, 0);
        sqlite3_wal_hook(
            db,
            [](void* self, sqlite3*, const char*, int pages) {
                if (pages >= kCheckpointPages) static_cast<Impl*>(self)->WantCheckpoint();
                return SQLITE_OK;
            },
            this);
        // Opened here, before the first frame, so that its opening never holds up a commit.
        sqlite3* ck = nullptr;
        if (sqlite3_open_v2(path.c_str(), &ck, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
            QueryOne(ck, "PRAGMA user_version", nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(ck, kBusyTimeoutMs);
            checkpointer = std::thread([this, ck] { CheckpointLoop(ck); });
        } else {
            Log::Warn("store: no checkpoint connection for " + path + "; the log is folded back at exit");
            sqlite3_close_v2(ck);
        }
        writer = std::thread([this] { WriterLoop(); });
    }

    void WantCheckpoint() {
        std::lock_guard lock(ckMu);
        ckWanted = true;
        ckWake.notify_one();
    }

    void CheckpointLoop(sqlite3* ck) {
        std::unique_lock lock(ckMu);
        for (;;) {
            ckWake.wait(lock, [&] { return ckWanted || ckStop; });
            if (ckStop) break;
            ckWanted = false;
            lock.unlock();
            // Passive: copies what it can without blocking the writer.
            sqlite3_wal_checkpoint_v2(ck, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        lock.unlock();
        sqlite3_close_v2(ck);
    }

    void StopCheckpointer() {
        if (!checkpointer.joinable()) return;
        {
            std::lock_guard lock(ckMu);
            ckStop = true;
        }
        ckWake.notify_one();
        checkpointer.join();
    }

    void WriterLoop() {
        Batch working;
        auto retryIn = std::chrono::milliseconds(0);
        bool failing = false;
        int failure = -1;  // the kind of the failure in a row, as reported
        std::unique_lock lock(mu);
        for (;;) {
            if (working.empty())
                wake.wait(lock, [&] { return stop || flushNow || !inbox.empty(); });
            else if (retryIn.count() > 0)
                wake.wait_for(lock, retryIn, [&] { return stop || flushNow; });
            working.Absorb(std::move(inbox));
            const std::uint64_t covers = handed;
            const bool last = stop;
            flushNow = false;
            inFlight = working.size();
            if (working.empty()) {
                attempted = committed = covers;
                done.notify_all();
                if (last) return;
                continue;
            }
            lock.unlock();
            int rc = WriteBatch(working);
            std::string error = rc == SQLITE_OK ? "" : Error(rc);
            lock.lock();
            attempted = covers;
            ++attempts;
            if (rc == SQLITE_OK) {
                // Its room goes back to the main thread for a later frame (no large buffer is
                // made and unmapped every frame).
                working.changes.clear();
                if (working.changes.capacity() > spare.capacity()) std::swap(spare, working.changes);
                working = Batch{};
                inFlight = 0;
                committed = covers;
                retryIn = std::chrono::milliseconds(0);
                if (failing) {
                    Log::Line("store: writing " + path + " works again");
                    Report(StoreReport::Kind::WritingAgain, "");
                }
                failing = false;
                failure = -1;
            } else {
                auto kind = DiskFull(rc) ? StoreReport::Kind::DiskFull : StoreReport::Kind::WriteFailed;
                if (failure != static_cast<int>(kind)) {
                    Log::Error("store: could not write " + path + " (" + error +
                               "); the changes are kept and written as soon as it works again");
                    Report(kind, kind == StoreReport::Kind::DiskFull ? "the disk is full" : error);
                }
                failing = true;
                failure = static_cast<int>(kind);
                retryIn = retryIn.count() == 0 ? kFirstRetry : std::min(retryIn * 2, kLongestRetry);
            }
            done.notify_all();
            if (last) {
                if (rc != SQLITE_OK)
                    Log::Error("store: " + std::to_string(working.size()) + " changes could not be saved to " + path);
                return;
            }
        }
    }

    // Main thread: the changes since the last hand-over go to the writer.
    std::uint64_t HandOver() {
        Batch frame;
        if (!dirtyList.empty() || clearPending) {
            frame.clearAll = clearPending;
            {
                std::lock_guard lock(mu);
                std::swap(frame.changes, spare);
            }
            frame.changes.reserve(dirtyList.size());
            // The cells of a big frame are spread over the table: each is asked for a few
            // changes ahead, so that their loads overlap.
            constexpr std::size_t kAhead = 16;
            for (std::size_t k = 0; k < dirtyList.size(); ++k) {
                if (k + kAhead < dirtyList.size()) __builtin_prefetch(&cells[dirtyList[k + kAhead]], 1);
                const std::uint32_t i = dirtyList[k];
                Cell& c = cells[i];
                c.dirty = false;
                Change change{&keys[i], Change::kDeleted, {}};
                if (c.present && c.kind == 0) {
                    change.kind = Change::kInt;
                    change.value.i = c.number.i;
                } else if (c.present && c.kind == 1) {
                    change.kind = Change::kFloat;
                    change.value.f = c.number.f;
                } else if (c.present) {
                    change.kind = Change::kText;
                    change.value.text = static_cast<std::uint32_t>(frame.texts.size());
                    auto it = texts.find(i);
                    frame.texts.push_back(it == texts.end() ? std::string() : it->second);
                }
                frame.changes.push_back(change);
            }
            dirtyList.clear();
            clearPending = false;
        }
        std::uint64_t upTo;
        {
            std::lock_guard lock(mu);
            if (frame.empty()) return handed;
            inbox.Absorb(std::move(frame));
            upTo = ++handed;
        }
        wake.notify_one();
        return upTo;
    }

    bool Flush() {
        if (!writer.joinable()) return true;
        std::uint64_t upTo = HandOver();
        std::unique_lock lock(mu);
        if (committed >= upTo) return true;
        // An attempt that ends after this request and covers everything handed over.
        const std::uint64_t before = attempts;
        flushNow = true;
        wake.notify_one();
        done.wait(lock, [&] { return committed >= upTo || (attempts > before && attempted >= upTo); });
        return committed >= upTo;
    }

    void Close() {
        if (writer.joinable()) {
            HandOver();
            {
                std::lock_guard lock(mu);
                stop = true;
                flushNow = true;
            }
            wake.notify_one();
            writer.join();
        }
        StopCheckpointer();
        CloseDb();  // the last connection to close folds the log back into the file
        DropPending();
        writable = false;
    }
};

Store::Store() : impl_(std::make_unique<Impl>()) { impl_->serial = ++gSerial; }

Store::~Store() {
    Close();
    if (gCurrent == this) gCurrent = nullptr;
}

std::unique_ptr<Store> Store::Open(const std::string& path) {
    std::unique_ptr<Store> store(new Store);
    Impl& m = *store->impl_;
    using Kind = StoreReport::Kind;
    std::error_code ec;
    // Absolute, so SQLite never reads it as a URI or a special name.
    m.path = fs::absolute(path, ec).lexically_normal().string();
    if (ec) m.path = path;
    const fs::path folder = fs::path(m.path).parent_path();
    auto memoryOnly = [&](const std::string& why) {
        Log::Error("store: cannot use " + m.path + " (" + why + "); values are kept in memory only this run");
        m.Report(Kind::MemoryOnly, why);
        return std::move(store);
    };

    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (!ec) fs::permissions(folder, fs::perms::owner_all, ec);
        if (!fs::is_directory(folder, ec)) return memoryOnly("cannot create the folder " + folder.string());
    }

    struct stat st{};
    bool writable = true;
    if (::stat(m.path.c_str(), &st) != 0) {
        if (errno != ENOENT) return memoryOnly(std::strerror(errno));
        // A new store: readable by its owner only (SQLite gives its side files the same mode).
        int fd = ::open(m.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return memoryOnly(std::string("cannot create the file: ") + std::strerror(errno));
        ::close(fd);
    } else {
        if (!S_ISREG(st.st_mode)) return memoryOnly("not a regular file; left as it is");
        int fd = ::open(m.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return memoryOnly(std::string("cannot read the file: ") + std::strerror(errno) + "; left as it is");
        ::close(fd);
        if (st.st_size == 0) Log::Line("store: " + m.path + " is empty (0 bytes); using it as a new store");
        // The folder too: the write-ahead log and its index live beside the file.
        writable = ::access(m.path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
    }

    std::string reason;
    ConnectResult result = m.Connect(writable, reason);
    if (result == ConnectResult::Unavailable && writable) {
        // Readable but not writable after all (a read-only mount, a file SQLite may not write).
        std::string whyWrite = reason;
        result = m.Connect(false, reason);
        if (result == ConnectResult::Ok) reason = whyWrite;
    }
    if (result == ConnectResult::Damaged) {
        std::string aside, error;
        if (MoveAside(m.path, aside, error)) {
            Log::Error("store: " + m.path + " is damaged (" + reason + "); moved it aside to " + aside +
                       " and started with an empty store");
            m.Report(Kind::MovedAside, aside);
            int fd = ::open(m.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) ::close(fd);
            result = m.Connect(true, reason);
            if (result != ConnectResult::Ok) {
                m.CloseDb();
                return memoryOnly("cannot start a new store: " + reason);
            }
        } else {
            return memoryOnly("the file is damaged (" + reason + ") and could not be moved aside (" + error +
                              "); it is left as it is");
        }
    } else if (result == ConnectResult::Unavailable) {
        return memoryOnly(reason + "; left as it is");
    }
    if (m.readOnly) {
        Log::Error("store: " + m.path + " is read-only; its values are shown but this run's changes are not saved");
        m.Report(Kind::ReadOnly, "the file cannot be written");
    }
    if (m.writable) m.StartWriter();
    return store;
}

std::unique_ptr<Store> Store::OpenMemory() { return std::unique_ptr<Store>(new Store); }

void Store::SetCurrent(Store* store) { gCurrent = store; }
Store* Store::Current() { return gCurrent; }

int Store::GetInt(std::string_view key, int fallback) const {
    auto it = impl_->index.find(key);
    return it == impl_->index.end() ? fallback : GetInt(KeySlot{it->second}, fallback);
}

int Store::GetInt(KeySlot slot, int fallback) const {
    const Impl::Cell& c = impl_->cells[slot.index];
    if (!c.present) return fallback;
    if (c.kind == 0) return c.number.i;
    const Value v = impl_->ValueOf(slot.index);
    std::optional<int> got;
    if (auto* f = std::get_if<float>(&v)) {
        got = RealToInt(*f);
    } else if (auto n = ParseNumber(std::get<std::string>(v))) {
        if (auto* i = std::get_if<long long>(&*n))
            got = SaturateToInt(*i);
        else
            got = RealToInt(std::get<double>(*n));
    }
    impl_->LogConversion(impl_->keys[slot.index], v, got ? "the integer " + std::to_string(*got) : "no number");
    return got.value_or(fallback);
}

float Store::GetFloat(std::string_view key, float fallback) const {
    auto it = impl_->index.find(key);
    return it == impl_->index.end() ? fallback : GetFloat(KeySlot{it->second}, fallback);
}

float Store::GetFloat(KeySlot slot, float fallback) const {
    const Impl::Cell& c = impl_->cells[slot.index];
    if (!c.present) return fallback;
    if (c.kind == 1) return c.number.f;
    const Value v = impl_->ValueOf(slot.index);
    std::optional<float> got;
    if (auto* i = std::get_if<int>(&v)) {
        got = static_cast<float>(*i);
    } else if (auto n = ParseNumber(std::get<std::string>(v))) {
        if (auto* i = std::get_if<long long>(&*n))
            got = static_cast<float>(*i);
        else
            got = static_cast<float>(std::get<double>(*n));
    }
    impl_->LogConversion(impl_->keys[slot.index], v, got ? "the real " + RealText(*got) : "no number");
    return got.value_or(fallback);
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
    const std::uint32_t i = impl_->Find(key);
    if (i == Impl::kNone) return std::string(fallback);
    const Value v = impl_->ValueOf(i);
    if (auto* t = std::get_if<std::string>(&v)) return *t;
    std::string got = std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : RealText(std::get<float>(v));
    impl_->LogConversion(key, v, "the text '" + got + "'");
    return got;
}

PrefKind Store::KindOf(std::string_view key) const {
    const std::uint32_t i = impl_->Find(key);
    if (i == Impl::kNone) return PrefKind::None;
    switch (impl_->cells[i].kind) {
        case 0: return PrefKind::Int;
        case 1: return PrefKind::Float;
        default: return PrefKind::String;
    }
}

bool Store::HasKey(std::string_view key) const { return impl_->Find(key) != Impl::kNone; }
std::size_t Store::size() const { return impl_->presentCount; }

std::vector<std::string> Store::Keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->presentCount);
    for (std::size_t i = 0; i < impl_->cells.size(); ++i)
        if (impl_->cells[i].present) out.push_back(impl_->keys[i]);
    return out;
}

void Store::SetInt(std::string_view key, int value) { impl_->PutInt(impl_->SlotOf(key), value); }
void Store::SetFloat(std::string_view key, float value) { impl_->PutFloat(impl_->SlotOf(key), value); }
void Store::SetString(std::string_view key, std::string_view value) {
    impl_->PutText(impl_->SlotOf(key), value);
}
void Store::DeleteKey(std::string_view key) { impl_->Erase(key); }

void Store::DeleteAll() {
    impl_->DropPending();
    for (auto& c : impl_->cells) c.present = false;
    impl_->texts.clear();
    impl_->presentCount = 0;
    if (impl_->writable) impl_->clearPending = true;
}

KeySlot Store::SlotOf(std::string_view key) { return KeySlot{impl_->SlotOf(key)}; }
void Store::SetInt(KeySlot slot, int value) { impl_->PutInt(slot.index, value); }
void Store::SetFloat(KeySlot slot, float value) { impl_->PutFloat(slot.index, value); }
void Store::Prefetch(KeySlot slot) const {
    if (slot.index < impl_->cells.size()) __builtin_prefetch(&impl_->cells[slot.index], 1);
}
std::uint64_t Store::serial() const { return impl_->serial; }

void Store::CommitInBackground() {
    if (impl_->writer.joinable()) impl_->HandOver();
}

bool Store::Flush() { return impl_->Flush(); }
void Store::Close() { impl_->Close(); }

std::size_t Store::pendingCount() const {
    std::lock_guard lock(impl_->mu);
    return impl_->dirtyList.size() + (impl_->clearPending ? 1 : 0) + impl_->inbox.size() + impl_->inFlight;
}

bool Store::persistent() const { return impl_->writable; }
bool Store::readOnly() const { return impl_->readOnly; }
const std::string& Store::path() const { return impl_->path; }

std::vector<StoreReport> Store::TakeReports() {
    std::lock_guard lock(impl_->reportMu);
    return std::exchange(impl_->reports, {});
}

}  // namespace eng
