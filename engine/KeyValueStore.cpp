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
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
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

// The shortest text that reads back as `f`, in fixed or exponent notation,
// whichever is shorter (fixed on a tie): what std::to_chars(float) gives,
// which not every C++ library offers.
std::string shortestText(float f) {
    if (std::isnan(f)) return std::signbit(f) ? "-nan" : "nan";
    if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
    char sci[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(f));
        if (std::strtof(sci, nullptr) == f) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(f));
    const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(f));
    return std::strlen(fixed) <= std::strlen(sci) ? fixed : sci;
}

std::string asText(const Value& v) {
    switch (v.type) {
        case KeyValueStore::Type::Bool:
            return v.number != 0 ? "true" : "false";
        case KeyValueStore::Type::Int:
            return std::to_string(v.number);
        case KeyValueStore::Type::Float:
            return shortestText(static_cast<float>(v.real));
        case KeyValueStore::Type::Text:
            return v.text;
    }
    return {};
}

// Only these say that the file itself is not a usable database. Everything
// else (a full disk, a read-only folder, an I/O error, a lock held by another
// process, a shortage of memory) says nothing about the file, which is then
// kept as it is.
bool fileIsNotADatabase(int rc) {
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

// Why saving does not work, in words for the player.
std::string reasonFor(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "the save folder is read-only";
        case SQLITE_CANTOPEN:
            return "the save file cannot be opened for writing";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using the save";
        case SQLITE_NOMEM:
            return "the device is out of memory";
        case SQLITE_IOERR:
            // A log or shared-memory file that cannot grow is a full disk.
            if (rc == SQLITE_IOERR_SHMSIZE || rc == SQLITE_IOERR_WRITE || rc == SQLITE_IOERR_FSYNC ||
                rc == SQLITE_IOERR_TRUNCATE)
                return "the disk is full or failing";
            return "the disk reports a read or write error";
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return "the save file is damaged";
        default:
            return "the save file cannot be written";
    }
}

// The reason, checked against the file system the save is on: a read-only
// or full file system explains errors that SQLite reports in several ways.
std::string reasonFor(int rc, const std::string& path) {
    if (path != ":memory:") {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::absolute(path, ec).parent_path();
        struct statvfs fsInfo {};
        if (!ec && ::statvfs(dir.c_str(), &fsInfo) == 0) {
            if (fsInfo.f_flag & ST_RDONLY) return "the save folder is read-only";
            if (fsInfo.f_bavail == 0) return "the disk is full";
        }
        if (!ec && (rc & 0xff) == SQLITE_CANTOPEN && ::access(dir.c_str(), W_OK) != 0)
            return "the save folder is read-only";
    }
    return reasonFor(rc);
}

// A "file:" URI for `path` (which may hold '%', '?' or '#').
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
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

    // The committing thread's own checkpoint once the log has passed the
    // hard limit. SQLite turns a checkpoint away at once while another one
    // runs, and the worker, chasing an unbroken stream of commits, runs one
    // pass after another; so the worker is asked to stop after its pass under
    // way, which this waits for.
    void checkpointInCommit(sqlite3* db, const char* name) {
        yielding_.store(true);
        {
            std::lock_guard pass(pass_);
            sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        yielding_.store(false);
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
    // pass makes no progress, the store closes or the committing thread
    // checkpoints itself; then starts the log over.
    void catchUp(sqlite3* db) {
        int lastDone = -1;
        while (!stopping_.load()) {
            std::lock_guard pass(pass_);
            if (yielding_.load()) return;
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
    std::atomic<bool> busy_{false};      // a checkpoint is requested or running
    std::mutex pass_;                    // held through each pass of the worker's
    std::atomic<bool> yielding_{false};  // the committing thread waits for pass_
    std::atomic<uint64_t> commits_{0};
    std::atomic<int> logPages_{0};  // the log's size at the last request
    std::thread thread_;            // last: starts once the members above exist
};

// While the file cannot be written, how often a flush tries to get it back.
constexpr int64_t kReopenSeconds = 5;

int onCommit(void* checkpointer, sqlite3* db, const char* name, int logPages) {
    auto* worker = static_cast<Checkpointer*>(checkpointer);
    if (logPages >= kLogPagesHardLimit)
        worker->checkpointInCommit(db, name);
    else
        worker->noteCommit(logPages);
    return SQLITE_OK;
}

}  // namespace

struct KeyValueStore::Impl {
    std::string path = kMemoryPath;  // the file asked for, or ":memory:"
    std::string movedAside;
    sqlite3* db = nullptr;                       // null when the file can be neither written nor read
    bool readOnly = false;                       // db is a read-only view of the file
    bool verified = false;                       // db passed its checks: closing may fold the log in
    std::unique_ptr<Checkpointer> checkpointer;  // for writable files; an in-memory database has no log
    Statement select, upsert, begin, commit, rollback, all;
    std::unordered_map<std::string, Value> staged;  // set since the last successful flush
    bool readFailing = false;
    std::string problem;     // why saving does not work now, for the player; "" when it works
    int64_t lastReopen = 0;  // wall-clock second of the last attempt to get the file back
    std::function<void(const std::string&)> problemListener;
    std::string flushLogPath;  // QUILLIMAR_FLUSH_LOG: every committed flush is appended here
    Journal journal = Journal::Wal;
    std::function<void()> flushListener;

    ~Impl() { closeDatabase(); }

    bool isFile() const { return path != kMemoryPath; }
    bool canWrite() const { return db && !readOnly; }

    // Opens the database at `p` for writing (creating it if needed) and checks
    // it. On failure everything is closed again and the SQLite result code and
    // message are returned; `notOurs` tells a readable SQLite file of another
    // program (tables without our columns).
    int openDatabase(const std::string& p, std::string& message, bool& notOurs) {
        notOurs = false;
        int rc = sqlite3_open_v2(p.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            // Until the file has passed its checks, closing must not fold a
            // log into it or delete the log: a file that fails is moved aside
            // or kept as it was found.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            rc = configure(message, true, notOurs);
            // A file the process may not write opens read-only without an error.
            if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) {
                rc = SQLITE_READONLY;
                message = "the file is read-only";
            }
        } else {
            message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        }
        if (rc != SQLITE_OK) {
            closeDatabase();
            return rc;
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        verified = true;
        readOnly = false;
        if (p != kMemoryPath && journal == Journal::Wal) startWorker(p);
        return SQLITE_OK;
    }

    void startWorker(const std::string& p) {
        checkpointer = std::make_unique<Checkpointer>(p);
        // Replaces SQLite's automatic checkpoint, which would run inside the commit.
        sqlite3_wal_hook(db, onCommit, checkpointer.get());
    }
    // Waits for a checkpoint of the worker's under way to end.
    void stopWorker() {
        if (db) sqlite3_wal_hook(db, nullptr, nullptr);
        checkpointer.reset();
    }

    // Opens the file only to read it, so that the progress it holds shows
    // while it cannot be written. Falls back to reading the database file
    // alone when its shared-memory file cannot be made (a full disk or a
    // read-only folder) and no log holds changes the file lacks.
    bool openReadOnly(const std::string& p) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            int rc;
            if (attempt == 0) {
                rc = sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
            } else {
                std::error_code ec;
                const auto logSize = std::filesystem::file_size(p + "-wal", ec);
                if (!ec && logSize > 0) return false;
                rc = sqlite3_open_v2(fileUri(p, "immutable=1").c_str(), &db,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
            }
            std::string message;
            bool notOurs = false;
            if (rc == SQLITE_OK) rc = configure(message, false, notOurs);
            if (rc == SQLITE_OK) {
                readOnly = true;
                verified = false;
                return true;
            }
            closeDatabase();
        }
        return false;
    }

    int configure(std::string& message, bool writable, bool& notOurs) {
        auto fail = [&](int rc) {
            message = sqlite3_errmsg(db);
            return rc;
        };
        // A lock held by another instance clears quickly; waiting longer would stall a frame.
        sqlite3_busy_timeout(db, 250);
        int rc = SQLITE_OK;
        if (writable) {
            // WAL with synchronous=NORMAL: a commit is a write to the log without
            // an fsync, which survives a crash of the process (the data is in the
            // kernel's page cache); a power cut may lose the last commits but never
            // corrupts the file.
            // No journal_size_limit: the log file keeps its largest size (some
            // 4 MB in play) when it starts over, because truncating it costs the
            // committing flush several milliseconds. A clean close and the move
            // to the background empty it (checkpoint()).
            // The rollback journal (no threads, no shared memory) with
            // synchronous=FULL: a commit is complete in the file when it returns.
            rc =
                sqlite3_exec(db,
                             journal == Journal::Wal ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                                                     : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;",
                             nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
            rc = sqlite3_exec(db,
                              "CREATE TABLE IF NOT EXISTS kv ("
                              " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;",
                              nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
        if ((rc = check("PRAGMA quick_check", message)) != SQLITE_OK) return rc;
        if ((rc = select.prepare(db, "SELECT type, value FROM kv WHERE key = ?1")) != SQLITE_OK ||
            (rc = upsert.prepare(db, "INSERT OR REPLACE INTO kv (key, type, value) VALUES (?1, ?2, ?3)")) !=
                SQLITE_OK ||
            (rc = begin.prepare(db, "BEGIN IMMEDIATE")) != SQLITE_OK ||
            (rc = commit.prepare(db, "COMMIT")) != SQLITE_OK ||
            (rc = rollback.prepare(db, "ROLLBACK")) != SQLITE_OK ||
            (rc = all.prepare(db, "SELECT key, type, value FROM kv")) != SQLITE_OK) {
            // The file reads fine but its kv table is not ours.
            notOurs = rc == SQLITE_ERROR;
            return fail(rc);
        }
        return SQLITE_OK;
    }

    // Runs an integrity pragma: SQLITE_OK when its one row says "ok",
    // SQLITE_CORRUPT when it lists faults, else the error that stopped it
    // (an I/O error says nothing about the file's content).
    int check(const char* pragma, std::string& message) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr);
        int result = rc;
        if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            bool ok = text && std::string(text) == "ok";
            message = text ? text : "";
            if (ok && sqlite3_step(stmt) == SQLITE_ROW) ok = false;  // more than one row: a list of faults
            result = ok ? SQLITE_OK : SQLITE_CORRUPT;
        } else {
            result = rc == SQLITE_OK || rc == SQLITE_DONE ? SQLITE_CORRUPT : sqlite3_extended_errcode(db);
            message = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // Copies the whole log into the database file and empties the log, so
    // that the file alone holds everything. The worker must be stopped: a
    // checkpoint under way elsewhere makes this one fail at once.
    void truncateLog() {
        if (!canWrite() || !isFile() || !verified) return;
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }

    void closeDatabase() {
        stopWorker();
        truncateLog();
        for (Statement* s : {&select, &upsert, &begin, &commit, &rollback, &all}) s->finalize();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        readOnly = false;
        verified = false;
    }

    void openMemory() {
        std::string message;
        bool notOurs = false;
        if (openDatabase(kMemoryPath, message, notOurs) != SQLITE_OK)
            log("KeyValueStore: cannot create an in-memory store (%s)", message.c_str());
    }

    // Saving does not work: remembered for the game, told once per problem.
    void setProblem(const std::string& why) {
        if (why == problem) return;
        const bool wasFine = problem.empty();
        problem = why;
        if (wasFine && problemListener) problemListener(problem);
    }

    // Opening failed for a reason that is not the file's content: the file is
    // kept as it is and read if possible; writes stay staged until a later
    // attempt gets it back (tryReopen).
    void keepFile(int rc, const std::string& message) {
        const bool exists = pathExists(path);
        const bool readable = exists && openReadOnly(path);
        log("KeyValueStore: cannot save to %s (%s); the file is kept as it is%s, changes are kept in "
            "memory and saving is retried",
            path.c_str(), message.c_str(),
            readable ? " and read-only"
            : exists ? " but cannot be read now"
                     : "");
        setProblem(reasonFor(rc, path));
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

    // While the file cannot be written: tries to open it for writing again,
    // at most every few seconds (the wall clock moves with simulated time in
    // tests) unless `now` says at once. Never moves the file aside.
    void tryReopen(bool now) {
        if (canWrite() || !isFile()) return;
        const int64_t t = wallClockNow();
        if (!now && t - lastReopen < kReopenSeconds && t >= lastReopen) return;
        lastReopen = t;
        closeDatabase();
        std::string message;
        bool notOurs = false;
        if (openDatabase(path, message, notOurs) == SQLITE_OK) {
            log("KeyValueStore: %s can be written again", path.c_str());
            return;
        }
        if (pathExists(path)) openReadOnly(path);
    }

    void flush() {
        if (staged.empty()) return;
        tryReopen(false);
        if (!canWrite()) return;  // kept staged: gets see the values, a later flush saves them
        const int rc = writeStaged();
        if (rc == SQLITE_OK) {
            logFlush();
            staged.clear();
            if (!problem.empty()) log("KeyValueStore: saving to %s works again", path.c_str());
            problem.clear();
            if (flushListener) flushListener();
            return;
        }
        // Keep the staged values: gets still see them and the next flush retries.
        const std::string message = sqlite3_errmsg(db);
        const int code = sqlite3_extended_errcode(db);
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback.get());
            rollback.reset();
        }
        if (problem.empty())
            log("KeyValueStore: cannot save to %s (%s); unsaved changes are kept and retried at the next "
                "flush",
                path.c_str(), message.c_str());
        setProblem(reasonFor(code, path));
    }

    // For the kill tests: one line per committed flush, "key<TAB>value" for
    // each key it wrote and then "flushed", appended with one write so a kill
    // leaves only whole flushes behind (the write happens after the commit
    // returned, so every key logged is in the file).
    void logFlush() {
        if (flushLogPath.empty()) return;
        std::string out;
        for (const auto& [key, v] : staged) {
            out += key;
            out += '\t';
            out += asText(v);
            out += '\n';
        }
        out += "flushed\n";
        if (std::FILE* f = std::fopen(flushLogPath.c_str(), "ab")) {
            std::fwrite(out.data(), 1, out.size(), f);
            std::fclose(f);
        }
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

void KeyValueStore::setJournal(Journal journal) {
    impl_->journal = journal;
}

void KeyValueStore::setFlushListener(std::function<void()> listener) {
    impl_->flushListener = std::move(listener);
}

void KeyValueStore::open(const std::string& path) {
    Impl& im = *impl_;
    im.tryReopen(true);
    im.flush();
    im.staged.clear();
    im.closeDatabase();
    im.movedAside.clear();
    im.readFailing = false;
    im.problem.clear();
    im.lastReopen = wallClockNow();
    const char* flushLog = std::getenv("QUILLIMAR_FLUSH_LOG");
    im.flushLogPath = flushLog && path != kMemoryPath ? flushLog : "";
    im.path = path;
    if (path == kMemoryPath) {
        im.openMemory();
        return;
    }
    std::string message;
    bool notOurs = false;
    const int rc = im.openDatabase(path, message, notOurs);
    if (rc == SQLITE_OK) return;
    if (!(fileIsNotADatabase(rc) || notOurs) || !pathExists(path)) {
        im.keepFile(rc, message);
        return;
    }
    // Not a database, damaged, or another program's: never deleted, moved
    // aside (with its log, which belongs to it) for a fresh save.
    const std::string aside = moveAside(path);
    if (aside.empty()) {
        log("KeyValueStore: %s is not a usable save (%s) and cannot be moved aside; it is left as it is",
            path.c_str(), message.c_str());
        im.setProblem(reasonFor(rc, path));
        return;
    }
    im.movedAside = aside;
    std::string freshMessage;
    const int freshRc = im.openDatabase(path, freshMessage, notOurs);
    log("KeyValueStore: %s is not a usable save (%s); moved it to %s and started with empty settings",
        path.c_str(), message.c_str(), aside.c_str());
    if (freshRc != SQLITE_OK) im.keepFile(freshRc, freshMessage);
}

void KeyValueStore::close() {
    Impl& im = *impl_;
    im.tryReopen(true);
    im.flush();
    im.staged.clear();
    im.closeDatabase();
    im.path = kMemoryPath;
    im.problem.clear();
    im.openMemory();
}

void KeyValueStore::checkpoint() {
    Impl& im = *impl_;
    im.tryReopen(true);
    im.flush();
    if (!im.canWrite() || !im.isFile()) return;
    if (im.journal != Journal::Wal) return;  // a rollback journal is gone after each commit
    im.stopWorker();
    im.truncateLog();
    im.startWorker(im.path);
}

const std::string& KeyValueStore::path() const {
    return impl_->path;
}

const std::string& KeyValueStore::movedAsidePath() const {
    return impl_->movedAside;
}

const std::string& KeyValueStore::saveProblem() const {
    return impl_->problem;
}

bool KeyValueStore::isReadOnly() const {
    return impl_->readOnly;
}

void KeyValueStore::setSaveProblemListener(std::function<void(const std::string&)> listener) {
    impl_->problemListener = std::move(listener);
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
    return im.check("PRAGMA integrity_check", message) == SQLITE_OK;
}

}  // namespace engine
