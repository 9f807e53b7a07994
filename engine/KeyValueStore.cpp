// The key-value store on SQLite: one table of (key, type, value) rows in a
// WAL-journalled database.
//
// Sets are staged in memory and flush() writes them in one transaction, so a
// crash of the process loses only what was never flushed, and a write that
// fails (full disk, I/O error) leaves the staged values in place: gets keep
// seeing them and the next flush tries again. Reads look at the staged values
// first, then at the database.
//
// Checkpoints (copying the log back into the database file, with two fsyncs)
// run on a worker thread with its own connection, in the pauses between the
// game's flushes, so that a flush does not wait for one; SQLite lets a
// passive checkpoint run while the main connection keeps appending to the log.

#include "engine/KeyValueStore.h"

#include <sqlite3.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/Services.h"

namespace engine {
namespace {

constexpr const char* kMemoryPath = ":memory:";

// A value as the store keeps it. Bools and ints share `number`.
struct Value {
    KeyValueStore::Type type = KeyValueStore::Type::Int;
    int64_t number = 0;
    double real = 0.0;
    std::string text;
};

int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int intFromReal(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(d);
}

// The cross-type read rule of the header, in one place.
bool asBool(const Value& v) {
    switch (v.type) {
        case KeyValueStore::Type::Bool:
        case KeyValueStore::Type::Int:
            return v.number != 0;
        case KeyValueStore::Type::Float:
            return v.real != 0.0;
        case KeyValueStore::Type::Text:
            return v.text == "true" || std::strtod(v.text.c_str(), nullptr) != 0.0;
    }
    return false;
}

int asInt(const Value& v) {
    switch (v.type) {
        case KeyValueStore::Type::Bool:
        case KeyValueStore::Type::Int:
            return clampToInt(v.number);
        case KeyValueStore::Type::Float:
            return intFromReal(v.real);
        case KeyValueStore::Type::Text:
            return clampToInt(std::strtoll(v.text.c_str(), nullptr, 10));
    }
    return 0;
}

float asFloat(const Value& v) {
    switch (v.type) {
        case KeyValueStore::Type::Bool:
        case KeyValueStore::Type::Int:
            return static_cast<float>(v.number);
        case KeyValueStore::Type::Float:
            return static_cast<float>(v.real);
        case KeyValueStore::Type::Text:
            return static_cast<float>(std::strtod(v.text.c_str(), nullptr));
    }
    return 0.0f;
}

std::string asText(const Value& v) {
    switch (v.type) {
        case KeyValueStore::Type::Bool:
            return v.number != 0 ? "true" : "false";
        case KeyValueStore::Type::Int:
            return std::to_string(v.number);
        case KeyValueStore::Type::Float: {
            char buf[64];
            const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v.real));
            return std::string(buf, res.ptr);
        }
        case KeyValueStore::Type::Text:
            return v.text;
    }
    return {};
}

// Errors that say the file itself is unusable (as opposed to a lock held by
// another process or a shortage of memory, which say nothing about the file).
bool fileIsUnusable(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

bool pathExists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

// Renames `path` and its journal files to a fresh "<path>.bad-<date>-<time>"
// name. Returns the new name of the database file, or "" when it could not be
// renamed (then nothing was touched).
std::string moveAside(const std::string& path) {
    char stamp[32];
    const std::tm t = localTimeOf(wallClockNow());
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
    const std::string base = path + ".bad-" + stamp;
    std::string aside = base;
    for (int n = 1; pathExists(aside) || pathExists(aside + "-wal"); ++n)
        aside = base + "-" + std::to_string(n);

    std::error_code ec;
    if (pathExists(path)) {
        std::filesystem::rename(path, aside, ec);
        if (ec) return {};
    }
    // The journal belongs to the moved file: left behind it would be replayed
    // into the fresh database.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (pathExists(path + suffix)) std::filesystem::rename(path + suffix, aside + suffix, ec);
    }
    return aside;
}

// A prepared statement that resets itself after use.
class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int prepare(sqlite3* db, const char* sql) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    void finalize() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Log pages after which the worker is asked to checkpoint (SQLite's own
// default for its automatic checkpoint).
constexpr int kCheckpointPages = 1000;
// The worker waits for a pause in the commits this long before it starts,
// unless the log has grown to kUrgentPages: a checkpoint's fsyncs running
// beside a burst of flushes can make them wait for the file system.
constexpr auto kQuietTime = std::chrono::milliseconds(10);
constexpr int kUrgentPages = 2 * kCheckpointPages;
// The log can only start over once a checkpoint has caught up with it, which
// an unbroken stream of commits never lets the worker do. Past this size the
// committing thread checkpoints itself: a stall of one flush, but a bounded log.
constexpr int kLogPagesHardLimit = 10000;

// The worker that checkpoints the log of one database file on request.
class Checkpointer {
  public:
    explicit Checkpointer(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    // Waits for a checkpoint under way to end.
    ~Checkpointer() {
        stopping_.store(true);
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // Called after every commit with the log's size; returns at once.
    // Requests made while the worker is busy are dropped: it keeps going
    // until it has caught up anyway.
    void noteCommit(int logPages) {
        commits_.fetch_add(1, std::memory_order_relaxed);
        if (logPages < kCheckpointPages) return;
        logPages_.store(logPages, std::memory_order_relaxed);
        if (busy_.exchange(true, std::memory_order_acq_rel)) return;
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

  private:
    void run() {
        sqlite3* db = nullptr;
        // A failed open or checkpoint only lets the log grow until the hard
        // limit or the close, which checkpoint on the main connection.
        // The first read makes the connection see the file's WAL mode; before
        // it, a checkpoint does nothing.
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        // Never wait for the main connection, and checkpoint only when asked.
        if (db) {
            sqlite3_busy_timeout(db, 0);
            sqlite3_wal_autocheckpoint(db, 0);
        }
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return requested_; });
                requested_ = false;
            }
            if (stopping_.load()) break;
            waitForQuiet();
            if (stopping_.load()) break;
            if (db) catchUp(db);
            busy_.store(false, std::memory_order_release);
        }
        sqlite3_close_v2(db);
    }

    void waitForQuiet() {
        for (;;) {
            if (logPages_.load(std::memory_order_relaxed) >= kUrgentPages) return;
            const uint64_t seen = commits_.load(std::memory_order_relaxed);
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, kQuietTime, [this] { return stopping_.load(); })) return;
            if (commits_.load(std::memory_order_relaxed) == seen) return;
        }
    }

    // Passive checkpoints until every frame of the log is in the database, a
    // pass makes no progress, or the store closes; then starts the log over.
    void catchUp(sqlite3* db) {
        int lastDone = -1;
        while (!stopping_.load()) {
            int logFrames = 0;
            int doneFrames = 0;
            const int rc =
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &doneFrames);
            if (rc != SQLITE_OK || logFrames <= 0 || doneFrames == lastDone) return;
            if (doneFrames >= logFrames) {
                restartLog(db);
                return;
            }
            lastDone = doneFrames;
        }
    }

    // The first commit after a complete checkpoint starts the log over, and
    // that commit fsyncs the new log header. A token write here (the file's
    // unused user_version) makes that commit the worker's, not a flush of
    // the game's. If the main connection is writing, it gets the restart.
    static void restartLog(sqlite3* db) {
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
        if (sqlite3_exec(db, "PRAGMA user_version = 1; COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK &&
            !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> busy_{false};  // a checkpoint is requested or running
    std::atomic<uint64_t> commits_{0};
    std::atomic<int> logPages_{0};  // the log's size at the last request
    std::thread thread_;            // last: starts once the members above exist
};

int onCommit(void* checkpointer, sqlite3* db, const char* name, int logPages) {
    if (logPages >= kLogPagesHardLimit)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else
        static_cast<Checkpointer*>(checkpointer)->noteCommit(logPages);
    return SQLITE_OK;
}

}  // namespace

struct KeyValueStore::Impl {
    std::string path = kMemoryPath;
    std::string movedAside;
    sqlite3* db = nullptr;
    std::unique_ptr<Checkpointer> checkpointer;  // for files; an in-memory database has no log
    Statement select, upsert, begin, commit, rollback, all;
    std::unordered_map<std::string, Value> staged;  // set since the last successful flush
    bool writeFailing = false;                      // the failure was logged; quiet until a flush works
    bool readFailing = false;

    ~Impl() { closeDatabase(); }

    // Opens and checks the database at `p`. On failure everything is closed
    // again and the SQLite result code and message are returned.
    int openDatabase(const std::string& p, std::string& message) {
        int rc = sqlite3_open_v2(p.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            // Until the file has passed its checks, closing must not fold a
            // log into it or delete the log: a file that fails is moved aside
            // as it was found.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            rc = configure(message);
            if (rc == SQLITE_OK) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        } else {
            message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        if (rc != SQLITE_OK) {
            closeDatabase();
            return rc;
        }
        path = p;
        if (p != kMemoryPath) {
            checkpointer = std::make_unique<Checkpointer>(p);
            // Replaces SQLite's automatic checkpoint, which would run inside the commit.
            sqlite3_wal_hook(db, onCommit, checkpointer.get());
        }
        return SQLITE_OK;
    }

    int configure(std::string& message) {
        auto fail = [&](int rc) {
            message = sqlite3_errmsg(db);
            return rc;
        };
        // A lock held by another instance clears quickly; waiting longer would stall a frame.
        sqlite3_busy_timeout(db, 250);
        // WAL with synchronous=NORMAL: a commit is a write to the log without
        // an fsync, which survives a crash of the process (the data is in the
        // kernel's page cache); a power cut may lose the last commits but never
        // corrupts the file.
        // No journal_size_limit: the log file keeps its largest size (some
        // 4 MB in play) when it starts over, because truncating it costs the
        // committing flush several milliseconds. A clean close deletes it.
        int rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                              nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_exec(db,
                          "CREATE TABLE IF NOT EXISTS kv ("
                          " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        if (!check("PRAGMA quick_check", message)) return SQLITE_CORRUPT;
        if ((rc = select.prepare(db, "SELECT type, value FROM kv WHERE key = ?1")) != SQLITE_OK ||
            (rc = upsert.prepare(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)")) !=
                SQLITE_OK ||
            (rc = begin.prepare(db, "BEGIN IMMEDIATE")) != SQLITE_OK ||
            (rc = commit.prepare(db, "COMMIT")) != SQLITE_OK ||
            (rc = rollback.prepare(db, "ROLLBACK")) != SQLITE_OK ||
            (rc = all.prepare(db, "SELECT key, type, value FROM kv")) != SQLITE_OK)
            return fail(rc);
        return SQLITE_OK;
    }

    // Runs an integrity pragma; true when its one row says "ok".
    bool check(const char* pragma, std::string& message) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr);
        bool ok = false;
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            ok = text && std::string(text) == "ok";
            message = text ? text : "";
            if (ok && sqlite3_step(stmt) == SQLITE_ROW) ok = false;  // more than one row: a list of faults
        } else {
            message = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
        return ok;
    }

    void closeDatabase() {
        if (db) sqlite3_wal_hook(db, nullptr, nullptr);
        checkpointer.reset();
        for (Statement* s : {&select, &upsert, &begin, &commit, &rollback, &all}) s->finalize();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    void openMemory() {
        std::string message;
        if (openDatabase(kMemoryPath, message) != SQLITE_OK)
            log("KeyValueStore: cannot create an in-memory store (%s)", message.c_str());
    }

    // Reads one key: the staged value if there is one, else the stored row.
    bool lookup(const std::string& key, Value& out) {
        if (auto it = staged.find(key); it != staged.end()) {
            out = it->second;
            return true;
        }
        if (!db) return false;
        sqlite3_stmt* s = select.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int rc = sqlite3_step(s);
        bool found = false;
        if (rc == SQLITE_ROW)
            found = readColumns(s, 0, out);
        else if (rc != SQLITE_DONE)
            readFailed();
        select.reset();
        return found;
    }

    static bool readColumns(sqlite3_stmt* s, int first, Value& out) {
        const int columnType = sqlite3_column_type(s, first + 1);
        if (columnType == SQLITE_NULL) return false;
        switch (sqlite3_column_int(s, first)) {
            case static_cast<int>(Type::Bool):
                out.type = Type::Bool;
                break;
            case static_cast<int>(Type::Int):
                out.type = Type::Int;
                break;
            case static_cast<int>(Type::Float):
                out.type = Type::Float;
                break;
            default:
                out.type = Type::Text;
                break;
        }
        // A row whose value does not have the type's storage class (written by
        // another tool) is read through the conversion rule from its text.
        if ((out.type == Type::Bool || out.type == Type::Int) && columnType != SQLITE_INTEGER)
            out.type = Type::Text;
        if (out.type == Type::Float && columnType != SQLITE_FLOAT && columnType != SQLITE_INTEGER)
            out.type = Type::Text;
        switch (out.type) {
            case Type::Bool:
            case Type::Int:
                out.number = sqlite3_column_int64(s, first + 1);
                break;
            case Type::Float:
                out.real = sqlite3_column_double(s, first + 1);
                break;
            case Type::Text: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, first + 1));
                out.text.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, first + 1)));
                break;
            }
        }
        return true;
    }

    // Logged once per opened file: a file that fails to read keeps failing.
    void readFailed() {
        if (readFailing) return;
        readFailing = true;
        log("KeyValueStore: cannot read %s (%s); unreadable values read as never written", path.c_str(),
            sqlite3_errmsg(db));
    }

    void stage(const std::string& key, Value v) { staged[key] = std::move(v); }

    int writeStaged() {
        int rc = sqlite3_step(begin.get());
        begin.reset();
        if (rc != SQLITE_DONE) return rc;
        sqlite3_stmt* s = upsert.get();
        for (const auto& [key, v] : staged) {
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(s, 2, static_cast<int>(v.type));
            switch (v.type) {
                case Type::Bool:
                case Type::Int:
                    sqlite3_bind_int64(s, 3, v.number);
                    break;
                case Type::Float:
                    sqlite3_bind_double(s, 3, v.real);
                    break;
                case Type::Text:
                    sqlite3_bind_text(s, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_STATIC);
                    break;
            }
            rc = sqlite3_step(s);
            upsert.reset();
            if (rc != SQLITE_DONE) return rc;
        }
        rc = sqlite3_step(commit.get());
        commit.reset();
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    void flush() {
        if (staged.empty() || !db) return;
        const int rc = writeStaged();
        if (rc == SQLITE_OK) {
            staged.clear();
            if (writeFailing) log("KeyValueStore: saving to %s works again", path.c_str());
            writeFailing = false;
            return;
        }
        // Keep the staged values: gets still see them and the next flush retries.
        const std::string message = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback.get());
            rollback.reset();
        }
        if (!writeFailing)
            log("KeyValueStore: cannot save to %s (%s); unsaved changes are kept and retried at the next "
                "flush",
                path.c_str(), message.c_str());
        writeFailing = true;
    }
};

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {
    impl_->openMemory();
}

KeyValueStore::~KeyValueStore() {
    impl_->flush();
}

void KeyValueStore::open(const std::string& path) {
    Impl& im = *impl_;
    im.flush();
    im.staged.clear();
    im.closeDatabase();
    im.movedAside.clear();
    im.readFailing = false;
    im.writeFailing = false;
    if (path == kMemoryPath) {
        im.openMemory();
        return;
    }
    std::string message;
    const int rc = im.openDatabase(path, message);
    if (rc == SQLITE_OK) return;
    if (fileIsUnusable(rc) && pathExists(path)) {
        const std::string aside = moveAside(path);
        if (!aside.empty()) {
            std::string freshMessage;
            if (im.openDatabase(path, freshMessage) == SQLITE_OK) {
                im.movedAside = aside;
                log("KeyValueStore: %s is unusable (%s); moved it to %s and started with empty settings",
                    path.c_str(), message.c_str(), aside.c_str());
                return;
            }
            message = freshMessage;
        }
    }
    log("KeyValueStore: cannot open %s (%s); settings are kept in memory only for this run", path.c_str(),
        message.c_str());
    im.openMemory();
}

void KeyValueStore::close() {
    Impl& im = *impl_;
    im.flush();
    im.staged.clear();
    im.closeDatabase();
    im.path = kMemoryPath;
    im.openMemory();
}

const std::string& KeyValueStore::path() const {
    return impl_->path;
}

const std::string& KeyValueStore::movedAsidePath() const {
    return impl_->movedAside;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    Value v;
    return impl_->lookup(key, v) ? asBool(v) : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    Value v;
    return impl_->lookup(key, v) ? asInt(v) : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    Value v;
    return impl_->lookup(key, v) ? asFloat(v) : defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    Value v;
    return impl_->lookup(key, v) ? asText(v) : defaultValue;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    impl_->stage(key, Value{Type::Bool, value ? 1 : 0, 0.0, {}});
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    impl_->stage(key, Value{Type::Int, value, 0.0, {}});
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    impl_->stage(key, Value{Type::Float, 0, static_cast<double>(value), {}});
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    impl_->stage(key, Value{Type::Text, 0, 0.0, value});
}

bool KeyValueStore::hasKey(const std::string& key) {
    Value v;
    return impl_->lookup(key, v);
}

void KeyValueStore::flush() {
    impl_->flush();
}

std::vector<KeyValueStore::Entry> KeyValueStore::allEntries() {
    Impl& im = *impl_;
    std::map<std::string, Value> merged;
    if (im.db) {
        sqlite3_stmt* s = im.all.get();
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            Value v;
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (key && Impl::readColumns(s, 1, v)) merged[key] = std::move(v);
        }
        if (rc != SQLITE_DONE) im.readFailed();
        im.all.reset();
    }
    for (const auto& [key, v] : im.staged) merged[key] = v;
    std::vector<Entry> out;
    out.reserve(merged.size());
    for (const auto& [key, v] : merged) out.push_back(Entry{key, v.type, asText(v)});
    return out;
}

bool KeyValueStore::integrityCheck() {
    Impl& im = *impl_;
    im.flush();
    if (!im.db) return false;
    std::string message;
    return im.check("PRAGMA integrity_check", message);
}

}  // namespace engine
