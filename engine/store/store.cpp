#include "engine/store/store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/platform/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Layout version kept in the file's user_version; anything else is not ours.
constexpr int kLayoutVersion = 1;
// How long a statement waits for another connection's write lock. Short: the game must not
// stall a frame on it, and a commit that finds the file busy is simply retried next frame.
constexpr int kBusyTimeoutMs = 250;

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Value = std::variant<int, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

Store* gCurrent = nullptr;

enum class ConnectResult { Ok, Damaged, Unavailable };

// Result codes that say the file itself is unusable (as opposed to busy, full or out of memory).
bool MeansDamaged(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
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

// Renames the file and its SQLite side files to "<path>.damaged-<time>[-n]".
bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    std::string base = path + ".damaged-" + Timestamp();
    aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) {
        if (n > 1000) {
            error = "no free name beside it";
            return false;
        }
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // A write-ahead log left beside a damaged file belongs to it: replayed into the fresh
    // store it would bring the old pages back.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        if (fs::exists(path + side, ec)) {
            fs::rename(path + side, aside + side, ec);
            if (ec) Log::Error("store: could not move " + path + side + " aside: " + ec.message());
        }
    }
    return true;
}

}  // namespace

struct Store::Impl {
    std::string path;
    ValueMap values;
    KeySet dirty;
    bool clearAll = false;

    sqlite3* db = nullptr;
    bool writable = false;
    bool failing = false;  // the last commit failed (logged once per failing run)
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    ~Impl() { Close(); }

    // keepLog: leave a write-ahead log as it is, so a file about to be moved aside keeps
    // exactly the bytes it had.
    void Close(bool keepLog = false) {
        if (db && keepLog) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        for (sqlite3_stmt** st : {&begin, &commit, &rollback, &upsert, &erase, &eraseAll}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        writable = false;
    }

    std::string Error(int rc) const {
        if (db && sqlite3_errcode(db) != SQLITE_OK) return sqlite3_errmsg(db);
        return sqlite3_errstr(rc);
    }

    void MarkDirty(std::string_view key) {
        if (writable) dirty.emplace(key);
    }

    // Runs a statement that may return one text or integer row; the first column goes to *out.
    int QueryOne(const char* sql, std::string* out) {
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
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    // Opens and checks the file, creates the layout in an empty one and loads every value.
    ConnectResult Connect(std::string& reason) {
        auto fail = [&](int rc, const std::string& what) {
            reason = what + ": " + Error(rc);
            std::error_code ec;
            bool isDamaged = MeansDamaged(rc) && fs::exists(path, ec);
            Close(isDamaged);
            return isDamaged ? ConnectResult::Damaged : ConnectResult::Unavailable;
        };
        auto damaged = [&](const std::string& what) {
            reason = what;
            Close(true);
            return ConnectResult::Damaged;
        };

        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open the file");
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        bool readOnly = sqlite3_db_readonly(db, "main") == 1;

        std::string check;
        rc = QueryOne("PRAGMA quick_check(1)", &check);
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

        if (!readOnly) {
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
        }

        if (empty) {
            if (readOnly) return fail(SQLITE_READONLY, "cannot create the layout");
            rc = sqlite3_exec(db,
                              "BEGIN IMMEDIATE;"
                              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY)"
                              " STRICT, WITHOUT ROWID;"
                              "PRAGMA user_version=1;"
                              "COMMIT;",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                return fail(rc, "cannot create the layout");
            }
        }

        ValueMap loaded;
        rc = Load(loaded);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the values");

        if (!readOnly) {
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
            Log::Error("store: " + path + " is read-only; this run's changes will not be saved");
        }
        values = std::move(loaded);
        writable = !readOnly;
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

    int Load(ValueMap& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            rc = SQLITE_OK;
            auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
            switch (sqlite3_column_type(st, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(st, 1);
                    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                        Log::Warn("store: skipped \"" + key + "\": integer out of range");
                        continue;
                    }
                    out.emplace(std::move(key), static_cast<int>(v));
                    break;
                }
                case SQLITE_FLOAT:
                    out.emplace(std::move(key), static_cast<float>(sqlite3_column_double(st, 1)));
                    break;
                case SQLITE_NULL:  // SQLite keeps a NaN as NULL
                    out.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
                    break;
                case SQLITE_TEXT: {
                    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
                    out.emplace(std::move(key),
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

    int WriteKey(const std::string& key) {
        auto it = values.find(key);
        if (it == values.end()) {
            int rc = Bind(erase, 1, key);
            return rc == SQLITE_OK ? Run(erase) : rc;
        }
        int rc = Bind(upsert, 1, key);
        if (rc != SQLITE_OK) return rc;
        const Value& v = it->second;
        if (auto* i = std::get_if<int>(&v))
            rc = sqlite3_bind_int64(upsert, 2, *i);
        else if (auto* f = std::get_if<float>(&v))
            rc = sqlite3_bind_double(upsert, 2, static_cast<double>(*f));
        else
            rc = Bind(upsert, 2, std::get<std::string>(v));
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(upsert);
            return rc;
        }
        return Run(upsert);
    }

    bool Commit() {
        if (!writable || (dirty.empty() && !clearAll)) return true;
        int rc = Run(begin);
        if (rc == SQLITE_OK && clearAll) rc = Run(eraseAll);
        for (auto it = dirty.begin(); rc == SQLITE_OK && it != dirty.end(); ++it) rc = WriteKey(*it);
        if (rc == SQLITE_OK) rc = Run(commit);
        if (rc != SQLITE_OK) {
            std::string error = Error(rc);
            if (!sqlite3_get_autocommit(db)) Run(rollback);
            if (!failing)
                Log::Error("store: could not write " + path + " (" + error +
                           "); the changes are kept and written with the next commit");
            failing = true;
            return false;
        }
        dirty.clear();
        clearAll = false;
        if (failing) Log::Line("store: writing " + path + " works again");
        failing = false;
        return true;
    }
};

Store::Store() : impl_(std::make_unique<Impl>()) {}

Store::~Store() {
    if (!impl_->Commit())
        Log::Error("store: " + std::to_string(pendingCount()) + " changes could not be saved to " +
                   impl_->path);
    if (gCurrent == this) gCurrent = nullptr;
}

std::unique_ptr<Store> Store::Open(const std::string& path) {
    std::unique_ptr<Store> store(new Store);
    Impl& m = *store->impl_;
    std::error_code ec;
    // Absolute, so SQLite never reads it as a URI or a special name.
    m.path = fs::absolute(path, ec).lexically_normal().string();
    if (ec) m.path = path;
    fs::path folder = fs::path(m.path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    std::string reason;
    ConnectResult result = m.Connect(reason);
    if (result == ConnectResult::Damaged) {
        std::string aside, error;
        if (MoveAside(m.path, aside, error)) {
            Log::Error("store: " + m.path + " is damaged (" + reason + "); moved it aside to " + aside +
                       " and started with an empty store");
            result = m.Connect(reason);
            if (result != ConnectResult::Ok) {
                m.Close();
                Log::Error("store: cannot start a fresh store at " + m.path + " (" + reason +
                           "); values are kept in memory only");
            }
        } else {
            Log::Error("store: " + m.path + " is damaged (" + reason + ") and could not be moved aside (" +
                       error + "); the file is left untouched and values are kept in memory only");
        }
    } else if (result == ConnectResult::Unavailable) {
        Log::Error("store: cannot use " + m.path + " (" + reason + "); values are kept in memory only");
    }
    return store;
}

std::unique_ptr<Store> Store::OpenMemory() { return std::unique_ptr<Store>(new Store); }

void Store::SetCurrent(Store* store) { gCurrent = store; }
Store* Store::Current() { return gCurrent; }

int Store::GetInt(std::string_view key, int fallback) const {
    auto it = impl_->values.find(key);
    const int* v = it == impl_->values.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float Store::GetFloat(std::string_view key, float fallback) const {
    auto it = impl_->values.find(key);
    const float* v = it == impl_->values.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Store::GetString(std::string_view key, std::string_view fallback) const {
    auto it = impl_->values.find(key);
    const std::string* v = it == impl_->values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

PrefKind Store::KindOf(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return PrefKind::None;
    switch (it->second.index()) {
        case 0: return PrefKind::Int;
        case 1: return PrefKind::Float;
        default: return PrefKind::String;
    }
}

bool Store::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }
std::size_t Store::size() const { return impl_->values.size(); }

namespace {
void Put(ValueMap& values, std::string_view key, Value v) {
    auto it = values.find(key);
    if (it == values.end())
        values.emplace(std::string(key), std::move(v));
    else
        it->second = std::move(v);
}
}  // namespace

void Store::SetInt(std::string_view key, int value) {
    Put(impl_->values, key, value);
    impl_->MarkDirty(key);
}

void Store::SetFloat(std::string_view key, float value) {
    Put(impl_->values, key, value);
    impl_->MarkDirty(key);
}

void Store::SetString(std::string_view key, std::string_view value) {
    Put(impl_->values, key, std::string(value));
    impl_->MarkDirty(key);
}

void Store::DeleteKey(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return;
    impl_->values.erase(it);
    impl_->MarkDirty(key);
}

void Store::DeleteAll() {
    impl_->values.clear();
    impl_->dirty.clear();
    if (impl_->writable) impl_->clearAll = true;
}

bool Store::Commit() { return impl_->Commit(); }
std::size_t Store::pendingCount() const { return impl_->dirty.size() + (impl_->clearAll ? 1 : 0); }
bool Store::persistent() const { return impl_->writable; }
const std::string& Store::path() const { return impl_->path; }

}  // namespace eng
